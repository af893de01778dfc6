#pragma once
#include "platform/effects/FxDocument.h"
#include "platform/effects/FxStagePlace.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What preprocessing read: every include path looked at, with the hash of
// its text ("" where no file was), and the warnings about them.
struct HlslIncludeLog
{
    std::vector<std::pair<std::string, std::string>> Files;
    std::string Warnings;
    // Told of each path as it is looked at, before preprocessing ends.
    std::function<void(const std::string& path, const std::string& hash)> Observer;
};

// The HLSL front end: glslang's preprocessor (with #include beside the
// including file or in the working folder, see EffectIncluder) and its HLSL
// compiler to SPIR-V, one entry point at a time.
class HlslCompiler
{
public:
    // Expands macros and includes; the output keeps #line directives and is
    // refused when larger than the limit for effect text.
    static bool Preprocess(const std::string& source, const std::string& name, std::string& output, std::string& errors,
                           HlslIncludeLog* pLog = nullptr);

    // Compiles one entry point of preprocessed HLSL into legalised SPIR-V.
    // The compiler's own messages name their file and line; the others name
    // the place of the shader.
    static bool Compile(FxStage stage, const std::string& entry, const std::string& source, const std::string& name,
                        const FxStagePlace& place, std::vector<std::uint32_t>& spirv, std::string& errors);
};

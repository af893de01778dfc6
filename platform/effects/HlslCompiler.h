#pragma once
#include "platform/effects/FxDocument.h"
#include "platform/effects/FxStagePlace.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The HLSL front end: glslang's preprocessor (with #include relative to the
// including file) and its HLSL compiler to SPIR-V, one entry point at a time.
class HlslCompiler
{
public:
    // Expands macros and includes; the output keeps #line directives. The
    // files included are listed with the hash of their text.
    static bool Preprocess(const std::string& source, const std::string& name, std::string& output, std::string& errors,
                           std::vector<std::pair<std::string, std::string>>* pIncludes = nullptr);

    // Compiles one entry point of preprocessed HLSL into legalised SPIR-V.
    // The compiler's own messages name their file and line; the others name
    // the place of the shader.
    static bool Compile(FxStage stage, const std::string& entry, const std::string& source, const std::string& name,
                        const FxStagePlace& place, std::vector<std::uint32_t>& spirv, std::string& errors);
};

#pragma once
#include "platform/effects/CompiledEffect.h"

#include <functional>
#include <string>

// Tells which shader the compiler is about to build, so that a compiler
// that never comes back can be named.
using EffectCompileProgress =
    std::function<void(const std::string& technique, const std::string& pass, FxStage stage, const std::string& entry)>;
// Tells of each include as it is read (hash "" where no file was), so that a
// compile that never comes back still says which files it depended on.
using EffectIncludeObserver = std::function<void(const std::string& path, const std::string& hash)>;

// The first half of making an effect, free of the GPU: preprocess, read the
// effect syntax, compile every shader the passes name to GLSL with its
// reflection, and the passes' vertex input signatures.
class EffectCompiler
{
public:
    static bool Compile(const std::string& source, const std::string& name, CompiledEffect& out, std::string& errors,
                        const EffectCompileProgress& progress = {}, const EffectIncludeObserver& included = {});
    // The versions of glslang, SPIRV-Cross and of this compiler's own code:
    // a compiled effect is valid only for the same versions.
    static const std::string& Versions();
};

// libFuzzer target of the whole effect compile path as the game runs it: our
// front end here (where the fuzzer sees coverage), and the preprocessor,
// parser, glslang and SPIRV-Cross in the effect compiler process, whose
// result is read back as the game reads it. A crash of the compilers in
// that process is an error the game survives; inputs that cause one are
// copied to $TARNWICK_FUZZ_KEEP (when set) to be kept as regression inputs.
#include "platform/effects/EffectArchive.h"
#include "platform/effects/EffectCompilerProcess.h"
#include "platform/effects/EntryPointOverloads.h"
#include "platform/effects/EntryPointWrapper.h"
#include "platform/effects/FxParser.h"
#include "platform/effects/Sha256.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);

    FxDocument doc;
    std::string errors;
    if (FxParser::Parse(source, "fuzz.fx", doc, errors))
        for (const FxTechnique& t : doc.Techniques)
            for (const FxPass& p : t.Passes)
                for (int s = 0; s < 3; ++s)
                {
                    const FxShaderRef& ref = p.Shaders[s];
                    const FxFunction* fn = ref.Set ? EntryPointOverloads::Select(doc, ref, errors) : nullptr;
                    if (!fn)
                        continue;
                    const EntryPointNeeds needs =
                        EntryPointWrapper::Needs(doc, ref, *fn, static_cast<FxStage>(s), p.Shaders[1].Set);
                    std::string entry, code;
                    EntryPointWrapper::Write(doc, ref, *fn, needs, s, entry, code);
                }

    static EffectCompilerProcess helper({TARNWICK_FUZZ_FXC});
    CompiledEffect compiled;
    errors.clear();
    if (helper.Compile(source, "fuzz.fx", compiled, errors, 10000, 10000))
    {
        // What crossed the socket reads back to the same bytes.
        const std::string bytes = EffectArchive::Write(compiled);
        CompiledEffect again;
        if (!EffectArchive::Read(bytes, again) || EffectArchive::Write(again) != bytes)
            std::abort();
    }
    else if (errors.find("error: the shader compiler ") != std::string::npos)
    {
        if (const char* keep = std::getenv("TARNWICK_FUZZ_KEEP"))
        {
            const std::string path = std::string(keep) + "/" + Sha256::Of(source).substr(0, 16) + ".fx";
            if (std::FILE* f = std::fopen(path.c_str(), "wb"))
            {
                std::fwrite(source.data(), 1, source.size(), f);
                std::fclose(f);
            }
        }
    }

    // The same bytes as a damaged cache entry's payload.
    CompiledEffect junk;
    EffectArchive::Read(source, junk);
    return 0;
}

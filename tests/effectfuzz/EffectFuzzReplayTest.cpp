// Inputs the compile-path fuzzer found, kept: each one loads or fails with
// a message, the program goes on, and the next effect still compiles.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectTechnique.h"
#include "tests/effects/GlTestContext.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// A minimal effect with one vertex-shader pass; it is compiled after each kept input to show that
// a failure leaves the compiler able to work.
const char* kGood = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n"
                    "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";

TEST(EffectFuzzReplay, EveryKeptInputFailsOrLoadsAndTheNextEffectCompiles)
{
    ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator("tests/data/fuzz/fx"))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    // Sorted so the inputs run in the same order on every machine, whatever order the directory
    // listing gives.
    std::sort(inputs.begin(), inputs.end());
    // An empty folder would otherwise let the loop pass without testing anything.
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs)
    {
        std::ifstream in(input, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Effect* raw = nullptr;
        std::string errors;
        const HRESULT hr = Effect::CreateFromMemory(text.str(), input.string(), nullptr, &raw, &errors);
        std::unique_ptr<Effect> effect(raw);
        // A failure must come with a message; a success need not.
        EXPECT_TRUE(SUCCEEDED(hr) || !errors.empty()) << input;
        // The effect pointer is set exactly when the call succeeds, so the unique_ptr owns an
        // effect only on success.
        EXPECT_EQ(SUCCEEDED(hr), effect != nullptr) << input;

        Effect* next = nullptr;
        std::string nextErrors;
        EXPECT_EQ(Effect::CreateFromMemory(kGood, "next.fx", nullptr, &next, &nextErrors), S_OK)
            << "after " << input << ":\n"
            << nextErrors;
        delete next;
    }
}
}

/*
 * Compiles effect source files without a GPU device and checks what comes back. Every .fx file
 * found under Resources/Effects must compile and have a valid first technique. A copy of one file
 * with an injected typo must fail with the compiler's message. Both tests need the GL 4.5 test
 * context.
 */
#include "platform/effects/Effect.h"
#include "platform/effects/EffectTechnique.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// Every effect file shipped with the game compiles; each new one is checked
// the moment it lands. The load time of each is printed.
TEST(EffectFilesTest, EveryEffectUnderResourcesCompiles)
{
    ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator("Resources/Effects"))
        if (entry.is_regular_file() && entry.path().extension() == ".fx")
            files.push_back(entry.path());
    // Sorted so the files compile and print in the same order on each run, because directory
    // iteration order is unspecified.
    std::sort(files.begin(), files.end());
    // An empty list fails, so a missing or empty folder cannot pass with nothing checked.
    ASSERT_FALSE(files.empty());
    double total = 0;
    for (const fs::path& file : files)
    {
        auto start = std::chrono::steady_clock::now();
        Effect* raw = nullptr;
        std::string errors;
        // The device is null, so only compilation is exercised, and the timer covers just this
        // call.
        HRESULT hr = Effect::CreateFromFile(file.wstring(), nullptr, &raw, &errors);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Takes ownership at once so the effect is freed even when an expectation below fails; raw
        // stays null when compilation fails.
        std::unique_ptr<Effect> effect(raw);
        total += ms;
        EXPECT_EQ(hr, S_OK) << file << ":\n" << errors;
        if (effect)
        {
            // Technique 0 must exist and be valid in every file that compiled.
            EXPECT_TRUE(effect->GetTechniqueByIndex(0)->IsValid()) << file;
        }
        std::printf("[ effect   ] %-55s %7.2f ms\n", file.string().c_str(), ms);
    }
    std::printf("[ effect   ] %zu files, %.1f ms in all\n", files.size(), total);
}

TEST(EffectFilesTest, ABrokenCopyReportsTheCompilerMessage)
{
    ASSERT_TRUE(TestGl().IsValid());
    std::ifstream in("Resources/Effects/PosNormTex3D.fx");
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str();
    std::size_t at = source.find("return output;");
    ASSERT_NE(at, std::string::npos);
    // Replaces the 14 characters of "return output;" with a misspelt identifier, so the shader no
    // longer compiles.
    source.replace(at, 14, "return outptu;");
    TempFolder folder;
    ASSERT_TRUE(folder.Write("broken.fx", source));
    const fs::path broken = folder.Path() / "broken.fx";
    Effect* raw = nullptr;
    std::string errors;
    HRESULT hr = Effect::CreateFromFile(broken.wstring(), nullptr, &raw, &errors);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(raw, nullptr);
    // The message must name the temporary file by its full path and must also name the bad
    // identifier.
    EXPECT_NE(errors.find(broken.string()), std::string::npos) << errors;
    EXPECT_NE(errors.find("outptu"), std::string::npos) << errors;
}
}

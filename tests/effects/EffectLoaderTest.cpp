/*
 * Tests for loading effects through the content manager once an EffectLoader is registered. Each
 * test writes or names an effect source, loads it, and checks the returned pointer, the captured
 * log boxes and warnings, and the compile counter from EffectCompilation. A successful load is
 * cached per exact path string. A failed one returns nullptr, shows one box and is not cached.
 * FileReport::BeginLoad marks a new level load, after which a file changed on disk is compiled
 * again.
 */
#include "engine/content/ContentManager.h"
#include "engine/content/EffectLoader.h"
#include "engine/core/FileReport.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectCompilation.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/strings/WideString.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
class EffectLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
        // Every test gets a new loader and TearDown's Release follows each one; the failed-file
        // test repeats this Release and AddLoader pair partway through to stand for a fresh level.
        ContentManager::AddLoader(new EffectLoader());
    }
    void TearDown() override { ContentManager::Release(); }
};

TEST_F(EffectLoaderTest, CachesByExactPath)
{
    LogCapture log;
    Effect* a = ContentManager::Load<Effect>(L"Resources/Effects/PosNormTex3D.fx");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetTechniqueByName("Default")->IsValid());
    // The same path string again must hit the cache and return the identical pointer, not a new
    // compile.
    EXPECT_EQ(ContentManager::Load<Effect>(L"Resources/Effects/PosNormTex3D.fx"), a);
    // Another spelling of the same file is another entry.
    Effect* b = ContentManager::Load<Effect>(L"./Resources/Effects/PosNormTex3D.fx");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Loading from the cache and under a second spelling must raise no error box.
    EXPECT_TRUE(log.Boxes().empty());
}

// A minimal valid effect with one vertex shader and one technique11 pass. Tests corrupt copies of
// it by renaming "float4(p" or cutting it off at "technique11".
const std::string GoodEffect = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n"
                               "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";

TEST_F(EffectLoaderTest, AnIncludeInOtherLetterCaseLoadsWithAWarning)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("Common_vs.fxh", "#define SCALE 1\n"));
    // The include asks for "Common_VS.fxh" while the file on disk is "Common_vs.fxh", so only
    // letter case differs.
    ASSERT_TRUE(folder.Write("cased.fx", "#include \"Common_VS.fxh\"\n" + GoodEffect));
    LogCapture log;
    EXPECT_NE(ContentManager::Load<Effect>(WidenBytes(folder.File("cased.fx"))), nullptr);
    EXPECT_TRUE(log.Boxes().empty());
    // The warning names the including file, the missing spelling and the file actually used, all
    // as full paths from the temp folder.
    EXPECT_TRUE(log.Contains(L"[WARNING] " + WidenBytes(folder.File("cased.fx")) + L": warning: '" +
                             WidenBytes(folder.File("Common_VS.fxh")) + L"' does not exist; using '" +
                             WidenBytes(folder.File("Common_vs.fxh")) + L"'"));
}

TEST_F(EffectLoaderTest, CompileErrorsGoToTheBoxAndAreNotCached)
{
    TempFolder folder;
    const std::string good = GoodEffect;
    std::string broken = good;
    // Replacing the 6 characters "float4" in "float4(p, 1)" gives "flaot4(p, 1)", an undeclared
    // name, so compilation fails.
    broken.replace(broken.find("float4(p"), 6, "flaot4");
    ASSERT_TRUE(folder.Write("loader.fx", broken));
    const std::wstring path = WidenBytes(folder.File("loader.fx"));
    {
        LogCapture log;
        EXPECT_EQ(ContentManager::Load<Effect>(path), nullptr);
        ASSERT_EQ(log.Boxes().size(), 1u);
        // The box must quote the offending identifier and the file's path.
        EXPECT_NE(log.Boxes()[0].find(L"flaot4"), std::wstring::npos) << log.Boxes()[0];
        EXPECT_NE(log.Boxes()[0].find(path), std::wstring::npos) << log.Boxes()[0];
    }
    // Fixed on disk: the next level load compiles it.
    ASSERT_TRUE(folder.Write("loader.fx", good));
    // Without starting a new level load the loader would keep reporting the remembered failure
    // instead of reading the mended file.
    FileReport::BeginLoad();
    LogCapture log;
    Effect* effect = ContentManager::Load<Effect>(path);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->GetTechniqueByIndex(0)->IsValid());
    EXPECT_TRUE(log.Boxes().empty());
}

// A file that cannot compile costs one attempt: a second material and the
// next load of the level get its messages at once, until it changes.
TEST_F(EffectLoaderTest, AFailedFileIsCompiledOnceUntilItChanges)
{
    TempFolder folder;
    std::string broken = GoodEffect;
    broken.replace(broken.find("float4(p"), 6, "flaot4");
    ASSERT_TRUE(folder.Write("once.fx", broken));
    const std::wstring path = WidenBytes(folder.File("once.fx"));
    // Snapshot the global counter so the test checks only the compiles it causes itself.
    const int compiles = EffectCompilation::Counts().Compiles;
    EXPECT_EQ(ContentManager::Load<Effect>(path), nullptr);
    // The second load must reuse the recorded failure, as the count at the end of this block
    // shows.
    EXPECT_EQ(ContentManager::Load<Effect>(path), nullptr) << "a second material";
    // Releasing and re-adding the loader without BeginLoad still yields the stored messages as a
    // box, with no new compile.
    ContentManager::Release();
    ContentManager::AddLoader(new EffectLoader());
    {
        LogCapture log;
        EXPECT_EQ(ContentManager::Load<Effect>(path), nullptr) << "the next load";
        ASSERT_EQ(log.Boxes().size(), 1u);
        EXPECT_NE(log.Boxes()[0].find(L"flaot4"), std::wstring::npos) << log.Boxes()[0];
    }
    EXPECT_EQ(EffectCompilation::Counts().Compiles, compiles + 1);

    ASSERT_TRUE(folder.Write("once.fx", GoodEffect));
    // BeginLoad after the rewrite lets the changed file compile, which is the second and last
    // compile.
    FileReport::BeginLoad(); // mended, then the level is loaded again
    EXPECT_NE(ContentManager::Load<Effect>(path), nullptr);
    EXPECT_EQ(EffectCompilation::Counts().Compiles, compiles + 2);
}

// Such files compile, but nothing could draw with them: each is one error
// naming the file, and nothing is cached.
TEST_F(EffectLoaderTest, AnEffectWithoutATechniqueIsAnErrorNamingTheFile)
{
    std::string noTechnique = GoodEffect;
    // Erasing from "technique11" to the end leaves only the VS function, which compiles but
    // defines no technique.
    noTechnique.erase(noTechnique.find("technique11"));
    // Each case has a file name, its contents and the box text expected before the path; the path
    // is appended when comparing.
    const struct
    {
        const char* pName;
        std::string source;
        const wchar_t* pError;
    } cases[] = {
        {"empty.fx", "", L"EffectLoader: The effect file is empty!\nPath: "},
        {"blank.fx", "\n  // nothing here\n", L"EffectLoader: The effect file has no technique!\nPath: "},
        {"functions.fx", noTechnique, L"EffectLoader: The effect file has no technique!\nPath: "},
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        ASSERT_TRUE(folder.Write(c.pName, c.source));
        const std::wstring path = WidenBytes(folder.File(c.pName));
        // Two level loads per file: the first must give exactly one box, the repeat gives none.
        for (int load = 0; load < 2; ++load)
        {
            FileReport::BeginLoad();
            LogCapture log;
            EXPECT_EQ(ContentManager::Load<Effect>(path), nullptr);
            // A second load inside the same level load adds no further box.
            EXPECT_EQ(ContentManager::Load<Effect>(path), nullptr);
            // The same file failing the same way at the next load is a
            // warning line, not a second box.
            ASSERT_EQ(log.Boxes().size(), load == 0 ? 1u : 0u);
            if (load == 0)
            {
                EXPECT_EQ(log.Boxes()[0], c.pError + path);
            }
        }
    }
}

// One box says both what the content manager and the loader found.
TEST_F(EffectLoaderTest, AMissingFileIsReportedWithTheLoaderOrigin)
{
    LogCapture log;
    // A path that does not exist yields a single box that joins the content manager's "File not
    // found" with the loader's own message.
    EXPECT_EQ(ContentManager::Load<Effect>(L"Resources/Effects/Absent.fx"), nullptr);
    ASSERT_EQ(log.Boxes().size(), 1u);
    EXPECT_NE(log.Boxes()[0].find(L"File not found"), std::wstring::npos);
    EXPECT_NE(log.Boxes()[0].find(L"EffectLoader: Failed to CreateEffectFromFile!\nPath: Resources/Effects/Absent.fx"),
              std::wstring::npos)
        << log.Boxes()[0];
}
}

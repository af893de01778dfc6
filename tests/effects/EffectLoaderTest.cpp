#include "engine/content/ContentManager.h"
#include "engine/content/EffectLoader.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectTechnique.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class EffectLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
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
    EXPECT_EQ(ContentManager::Load<Effect>(L"Resources/Effects/PosNormTex3D.fx"), a);
    // Another spelling of the same file is another entry.
    Effect* b = ContentManager::Load<Effect>(L"./Resources/Effects/PosNormTex3D.fx");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(EffectLoaderTest, CompileErrorsGoToTheBoxAndAreNotCached)
{
    fs::path file = fs::temp_directory_path() / ("loader_" + std::to_string(::getpid()) + ".fx");
    const std::string good = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n"
                             "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";
    std::string broken = good;
    broken.replace(broken.find("float4(p"), 6, "flaot4");
    std::ofstream(file) << broken;
    const std::wstring path = file.wstring();
    {
        LogCapture log;
        EXPECT_EQ(ContentManager::Load<Effect>(path), nullptr);
        ASSERT_EQ(log.Boxes().size(), 1u);
        EXPECT_NE(log.Boxes()[0].find(L"flaot4"), std::wstring::npos) << log.Boxes()[0];
        EXPECT_NE(log.Boxes()[0].find(path), std::wstring::npos) << log.Boxes()[0];
    }
    // Fixed on disk: the next request compiles it.
    std::ofstream(file) << good;
    LogCapture log;
    Effect* effect = ContentManager::Load<Effect>(path);
    fs::remove(file);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->GetTechniqueByIndex(0)->IsValid());
    EXPECT_TRUE(log.Boxes().empty());
}

TEST_F(EffectLoaderTest, AMissingFileIsReportedWithTheLoaderOrigin)
{
    LogCapture log;
    EXPECT_EQ(ContentManager::Load<Effect>(L"Resources/Effects/Absent.fx"), nullptr);
    ASSERT_EQ(log.Boxes().size(), 2u);
    EXPECT_NE(log.Boxes()[0].find(L"File not found"), std::wstring::npos);
    EXPECT_NE(log.Boxes()[1].find(L"EffectLoader: Failed to CreateEffectFromFile!\nPath: Resources/Effects/Absent.fx"),
              std::wstring::npos)
        << log.Boxes()[1];
}
}

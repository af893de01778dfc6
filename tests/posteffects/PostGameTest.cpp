// The game with levels that turn post effects on: the chain runs in
// render-index order and its last effect draws onto the back buffer.
#include "engine/graphics/IPostProcessingMaterial.h"
#include "engine/graphics/RenderTarget.h"
#include "gameplay/posteffects/PostBloom.h"
#include "gameplay/posteffects/PostScanline.h"
#include "gameplay/posteffects/PostVHSAberation.h"
#include "main/MainGame.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace filescenetest;

namespace
{
// Ends the run after a few frames.
class QuitSoonComponent final : public BaseComponent
{
public:
    void Update(const SceneContext&) override
    {
        if (++m_Frames > 5)
            PostQuitMessage(0);
    }

private:
    int m_Frames = 0;
};

class QuitSoonEditor final : public EditorBase<QuitSoonComponent>
{
public:
    QuitSoonEditor(const std::string& name, QuitSoonComponent* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};

// 360 bands over 720 rows on the back buffer: every other row darkened by half.
void ExpectScanlinesOnTheBackBuffer(MainGame& game)
{
    std::vector<std::uint8_t> pixels;
    RenderTarget* pBackBuffer = game.GetDefaultRenderTarget();
    ASSERT_GE(GpuReadTexture(game.GetDeviceContext(), pBackBuffer->GetColorTexture(), 0, 0, pixels), 0);
    const int width = pBackBuffer->GetDesc().Width;
    const auto green = [&](int x, int y)
    { return static_cast<int>(pixels[static_cast<std::size_t>((y * width + x) * 4 + 1)]); };
    // The clear colour's green is 149: one row keeps about that, the next
    // is about half of it; down the whole frame, not only a corner.
    for (int y : {10, 300, 700})
    {
        const int a = green(640, y);
        const int b = green(640, y + 1);
        EXPECT_GT(std::abs(a - b), 40) << "rows " << y << " and " << y + 1;
        EXPECT_NEAR(green(1200, y), a, 3);
    }
}

// The game on a level of nothing but the post object with the effects given,
// for a few frames.
MainGame* RunPostLevel(const TempFolder& folder, const std::string& post)
{
    RegisterTestTypes();
    TypeRegistration::Component<QuitSoonComponent, QuitSoonEditor>("QuitSoon");
    EXPECT_TRUE(folder.Write("post_game_level.json", R"({"Materials": {}, "GameObjects": {
        "probe": {"name": "Probe", "QuitSoon": {}},
        "post": {"name": "Post", "Processing": {"id": 5, )" +
                                                         post + "}}}}"));
    MainGame* pGame = new MainGame(folder.File("post_game_level.json"));
    EXPECT_EQ(gamerun::RunScripted(*pGame, 200), 0);
    return pGame;
}
}

TEST(PostGame, AllThreeEffectsDrawInOrderOntoTheBackBuffer)
{
    TempFolder folder;
    MainGame* pGame = RunPostLevel(folder, R"("Scanline": {"scanlines": 360, "intensity": 0.5, "smoothnes": 0.2},
            "Bloom": {"intensity": 0.675}, "VHSAberation": {})");
    GameScene* pScene = SceneManager::GetInstance()->GetActiveScene();
    ASSERT_NE(pScene, nullptr);
    const auto& effects = pScene->GetPostProcessingEffects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_NE(dynamic_cast<PostBloom*>(effects[0]), nullptr);
    EXPECT_NE(dynamic_cast<PostVHSAberation*>(effects[1]), nullptr);
    EXPECT_NE(dynamic_cast<PostScanline*>(effects[2]), nullptr);
    ExpectScanlinesOnTheBackBuffer(*pGame);
    delete pGame;
}

// One effect reads the image it would have to draw onto: the scene is drawn
// into the scene image, and the effect onto the back buffer.
TEST(PostGame, ALoneEffectReadsTheSceneImageAndDrawsOntoTheBackBuffer)
{
    TempFolder folder;
    MainGame* pGame = RunPostLevel(folder, R"("Scanline": {"scanlines": 360, "intensity": 0.5, "smoothnes": 0.2})");
    ASSERT_EQ(SceneManager::GetInstance()->GetActiveScene()->GetPostProcessingEffects().size(), 1u);
    EXPECT_EQ(pGame->GetRenderTarget(), pGame->GetDefaultRenderTarget());
    ExpectScanlinesOnTheBackBuffer(*pGame);
    // The scene image holds the frame before the effect: the clear colour.
    std::vector<std::uint8_t> scene;
    ASSERT_GE(GpuReadTexture(pGame->GetDeviceContext(), pGame->GetSceneImage()->GetColorTexture(), 0, 0, scene), 0);
    const std::size_t row = static_cast<std::size_t>(pGame->GetDefaultRenderTarget()->GetDesc().Width) * 4;
    for (std::size_t y : {10u, 11u, 300u, 301u})
        EXPECT_EQ(scene[y * row + 640 * 4 + 1], 149) << "row " << y;
    delete pGame;
}

// The game with a level that turns all three post effects on: the chain
// runs in render-index order and its last image reaches the back buffer.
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
}

TEST(PostGame, AllThreeEffectsDrawInOrderOntoTheBackBuffer)
{
    RegisterTestTypes();
    TypeRegistration::Component<QuitSoonComponent, QuitSoonEditor>("QuitSoon");
    // 360 bands over 720 rows: every other row is darkened by half.
    TempFolder folder;
    ASSERT_TRUE(folder.Write("post_game_level.json", R"({"Materials": {}, "GameObjects": {
        "probe": {"name": "Probe", "QuitSoon": {}},
        "post": {"name": "Post", "Processing": {"id": 5,
            "Scanline": {"scanlines": 360, "intensity": 0.5, "smoothnes": 0.2},
            "Bloom": {"intensity": 0.675}, "VHSAberation": {}}}}})"));

    MainGame* pGame = new MainGame(folder.File("post_game_level.json"));
    EXPECT_EQ(gamerun::RunScripted(*pGame, 200), 0);
    GameScene* pScene = SceneManager::GetInstance()->GetActiveScene();
    ASSERT_NE(pScene, nullptr);
    const auto& effects = pScene->GetPostProcessingEffects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_NE(dynamic_cast<PostBloom*>(effects[0]), nullptr);
    EXPECT_NE(dynamic_cast<PostVHSAberation*>(effects[1]), nullptr);
    EXPECT_NE(dynamic_cast<PostScanline*>(effects[2]), nullptr);

    std::vector<std::uint8_t> pixels;
    RenderTarget* pBackBuffer = pGame->GetDefaultRenderTarget();
    ASSERT_GE(GpuReadTexture(pGame->GetDeviceContext(), pBackBuffer->GetColorTexture(), 0, 0, pixels), 0);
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
    delete pGame;
}

/*
 * Runs the whole game on the sandbox level with a script that ends the run after about two seconds
 * of game time. It then checks that a box has fallen and landed on the ground. It also checks that
 * the last frame left in the back buffer mostly shows the level rather than the clear colour.
 */
#include "engine/core/GameTimer.h"
#include "engine/graphics/RenderTarget.h"
#include "main/MainGame.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"

#include <gtest/gtest.h>

using namespace filescenetest;
using namespace gamescript;

// The sandbox level as the game shows it: the sample file with one object
// added that ends the run after two seconds; the last frame stays in the back
// buffer after the loop ends.
TEST(SampleLevel, ShowsGroundAndFallingBoxes)
{
    RegisterTestTypes();
    TempFolder folder;
    ASSERT_TRUE(WriteLevelWithScript("tests/data/scenes/sandbox.json", folder, "probe.json"));
    const std::string path = folder.File("probe.json");
    RegisterScript(
        [](int frame)
        {
            const GameTimer* pTimer = ActiveFileScene()->GetSceneContext().pGameTime;
            // Frame 3000 is a fallback so the quit comes before the 3100-frame limit of the run,
            // even if game time never passes two seconds.
            if ((frame > 40 && pTimer->GetTotal() > 2.0f) || frame > 3000)
                PostQuitMessage(0);
        });

    MainGame* pGame = new MainGame(path);
    EXPECT_EQ(gamerun::RunScripted(*pGame, 3100), 0);

    auto* pScene = ActiveFileScene();
    ASSERT_NE(pScene, nullptr);
    const GameObject* pBox = FindRoot(*pScene, L"Box1");
    ASSERT_NE(pBox, nullptr);
    const float height = pBox->GetTransform()->GetWorldPosition().y;
    EXPECT_LT(height, 4.0f) << "the box started at 5 and must have fallen";
    EXPECT_GT(height, -1.0f) << "the ground must have caught it";

    std::vector<std::uint8_t> pixels;
    ASSERT_GE(
        GpuReadTexture(pGame->GetDeviceContext(), pGame->GetDefaultRenderTarget()->GetColorTexture(), 0, 0, pixels), 0);
    std::size_t drawn = 0;
    // Four bytes per pixel; a pixel counts as drawn if any channel differs from the clear colour
    // 100, 149, 237. For a 640×480 frame, pixels.size() is 1,228,800, and more than 30,720 pixels
    // must differ.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i] != 100 || pixels[i + 1] != 149 || pixels[i + 2] != 237)
            ++drawn;
    EXPECT_GT(drawn, pixels.size() / 4 / 10) << "more than a tenth of the frame shows the level, not the clear colour";
    ScriptComponent::Script = nullptr;
    delete pGame;
}

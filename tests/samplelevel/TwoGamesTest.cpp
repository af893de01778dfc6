#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"

#include <gtest/gtest.h>

using namespace filescenetest;
using namespace gamescript;

namespace
{
// Runs the sandbox level until Box1 (which starts at 5) has fallen a metre,
// past the start-up reload, or for at most 900 frames; gives its height.
float RunOnceAndMeasureBox(const std::string& level)
{
    RegisterScript(
        [](int frame)
        {
            const GameObject* pBox = FindRoot(*ActiveFileScene(), L"Box1");
            const bool fallen = pBox && pBox->GetTransform()->GetWorldPosition().y < 4.0f;
            if ((frame > 40 && fallen) || frame > 900)
                PostQuitMessage(0);
        });
    MainGame* pGame = new MainGame(level);
    EXPECT_EQ(gamerun::RunScripted(*pGame, 1000), 0);
    float height = 1e9f;
    if (FileScene* pScene = ActiveFileScene())
        if (const GameObject* pBox = FindRoot(*pScene, L"Box1"))
            height = pBox->GetTransform()->GetWorldPosition().y;
    ScriptComponent::Script = nullptr;
    delete pGame;
    return height;
}
}

// A host (an editor, a test runner) may start the game again in the same
// process once the first run has shut down: the second run must simulate
// just like the first.
TEST(TwoGames, SecondGameInTheProcessStepsPhysics)
{
    RegisterTestTypes();
    TempFolder folder;
    ASSERT_TRUE(WriteLevelWithScript("tests/data/scenes/sandbox.json", folder, "probe.json"));
    const std::string path = folder.File("probe.json");
    const float first = RunOnceAndMeasureBox(path);
    EXPECT_LT(first, 4.0f) << "the first game's box falls";
    const float second = RunOnceAndMeasureBox(path);
    EXPECT_LT(second, 4.0f) << "the second game's box falls too";
    EXPECT_GT(second, -1.0f);
}

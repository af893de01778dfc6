// The sandbox level (the first sample level, kept as test data) played with
// the keyboard: the whole game (window, renderer, physics) runs the file,
// keys go into SDL's queue and
// reach the game through the window pump, and the scene timer advances a
// fixed 16 ms per frame.
#include "engine/core/InputManager.h"
#include "engine/physics/ControllerComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/GameState.h"
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"
#include "tests/support/QueuedInput.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace filescenetest;

using queuedinput::PushKey;

namespace
{
std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }

GameObject* FindRoot(const wchar_t* name)
{
    GameScene* pScene = SceneManager::GetInstance()->GetActiveScene();
    if (!pScene)
        return nullptr;
    for (GameObject* pRoot : pScene->GetRoots())
        if (pRoot->GetName() == name)
            return pRoot;
    return nullptr;
}

// What the script saw, checked after the run.
struct Record
{
    bool foundPlayer = false;
    float startX = 0, afterRunX = 0, groundY = 0, jumpTop = -1e9f;
    bool redAfterSwitch = false;
    unsigned int ignoreAfterSwitch = 0;
    float onRedPlatformY = 0, afterBackToBlueY = 0;
    float rigGap = 1e9f;
};
Record g_Record;

// Plays the level by frame number. The file is read twice at start-up, so
// the count lives outside the component, which the reload makes anew.
int g_Frame = 0;

class ScriptComponent final : public BaseComponent
{
public:
    void Update(const SceneContext& context) override
    {
        g_Clock += 16;
        // Whether Xvfb gives the window the focus is up to the X server: the
        // script does not depend on it.
        InputManager::SetEnabled(true);
        const int f = ++g_Frame;
        GameObject* pPlayer = FindRoot(L"Player");
        if (!pPlayer)
            return;
        g_Record.foundPlayer = true;
        auto* pCharacter = pPlayer->GetComponent<CharacterComponent>();
        const XMFLOAT3 position = pPlayer->GetTransform()->GetWorldPosition();
        switch (f)
        {
        case 80:
            g_Record.startX = position.x;
            g_Record.groundY = position.y;
            PushKey(SDL_SCANCODE_D, true);
            break;
        case 140: PushKey(SDL_SCANCODE_D, false); break;
        case 170:
            g_Record.afterRunX = position.x;
            PushKey(SDL_SCANCODE_SPACE, true);
            break;
        case 173: PushKey(SDL_SCANCODE_SPACE, false); break;
        case 260: PushKey(SDL_SCANCODE_E, true); break;
        case 262: PushKey(SDL_SCANCODE_E, false); break;
        case 265:
            if (GameState* pState = GameState::GetCurrent())
                g_Record.redAfterSwitch = pState->IsRed;
            if (pCharacter && pCharacter->Controller.IsValid())
                g_Record.ignoreAfterSwitch = pCharacter->Controller->GetIgnoreGroups();
            // Above the first red platform: red now, so it holds.
            pPlayer->GetTransform()->Translate(5.0f, 5.0f, 1.5f);
            break;
        case 400:
            g_Record.onRedPlatformY = position.y;
            PushKey(SDL_SCANCODE_E, true);
            break;
        case 402: PushKey(SDL_SCANCODE_E, false); break;
        case 520:
            g_Record.afterBackToBlueY = position.y;
            if (GameObject* pRig = FindRoot(L"CameraRig"))
            {
                const XMFLOAT3 rig = pRig->GetTransform()->GetWorldPosition();
                g_Record.rigGap = std::max(std::fabs(rig.x - position.x), std::fabs(rig.z - position.z));
            }
            PostQuitMessage(0);
            break;
        default:
            if (f > 173 && f < 260)
                g_Record.jumpTop = std::max(g_Record.jumpTop, position.y);
            if (f > 2000)
                PostQuitMessage(0);
            break;
        }
    }
};

class ScriptEditor final : public EditorBase<ScriptComponent>
{
public:
    ScriptEditor(const std::string& name, ScriptComponent* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};
}

TEST(SampleLevelPlay, RunJumpAndSwitchColourWithTheKeyboard)
{
    TypeRegistration::Component<ScriptComponent, ScriptEditor>("PlayScript");
    TempFolder folder;
    ASSERT_TRUE(gamescript::WriteLevelWithScript("tests/data/scenes/sandbox.json", folder, "play.json", "PlayScript"));

    const GameScene::TimerSourceOverride timer(&Clock, 1000);
    MainGame* pGame = new MainGame(folder.File("play.json"));
    EXPECT_EQ(gamerun::RunScripted(*pGame, 2500), 0);
    delete pGame;

    ASSERT_TRUE(g_Record.foundPlayer);
    EXPECT_NEAR(g_Record.groundY, 1.0f, 0.1f) << "standing on the ground";
    EXPECT_GT(g_Record.afterRunX - g_Record.startX, 3.0f) << "a second of D at up to 6 units/s";
    EXPECT_GT(g_Record.jumpTop - g_Record.groundY, 2.0f) << "the jump climbs 2.5 units";
    EXPECT_TRUE(g_Record.redAfterSwitch);
    EXPECT_EQ(g_Record.ignoreAfterSwitch, 4u) << "red ignores the blue group";
    EXPECT_NEAR(g_Record.onRedPlatformY, 2.45f + 1.0f, 0.1f) << "the red platform holds a red player";
    EXPECT_NEAR(g_Record.afterBackToBlueY, 1.0f, 0.1f) << "and lets a blue one fall through";
    EXPECT_LT(g_Record.rigGap, 0.5f) << "the camera rig follows";
}

#include "engine/core/GameTimer.h"
#include "engine/graphics/DebugRenderer.h"
#include "main/MainGame.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"

#include <gtest/gtest.h>

using namespace filescenetest;
using namespace gamescript;

namespace
{
LPARAM KeyUp() { return 1 | KEY_LPARAM_PREVIOUS_DOWN | KEY_LPARAM_RELEASED; }
}

TEST(MainGameHook, OnlyReleasedFunctionKeysAreHandled)
{
    MainGame game;
    EXPECT_EQ(game.WindowProcedureHook(nullptr, WM_KEYDOWN, VK_F2, 1), -1);
    EXPECT_EQ(game.WindowProcedureHook(nullptr, WM_KEYUP, 'W', KeyUp()), -1);
    EXPECT_EQ(game.WindowProcedureHook(nullptr, WM_CHAR, VK_F2, KeyUp()), -1);
    // F4 toggles debug drawing; twice restores it; the press alone does nothing.
    const bool before = DebugRenderer::IsEnabled();
    EXPECT_EQ(game.WindowProcedureHook(nullptr, WM_KEYDOWN, VK_F4, 1), -1);
    EXPECT_EQ(DebugRenderer::IsEnabled(), before);
    EXPECT_EQ(game.WindowProcedureHook(nullptr, WM_KEYUP, VK_F4, KeyUp()), 0);
    EXPECT_EQ(DebugRenderer::IsEnabled(), !before);
    EXPECT_EQ(game.WindowProcedureHook(nullptr, WM_KEYUP, VK_F4, KeyUp()), 0);
    EXPECT_EQ(DebugRenderer::IsEnabled(), before);
    SceneManager::Release();
}

// The real game on a test level: read at start-up, read again after the
// first frame's activation, and again after F2 (through the window
// procedure), each time once the guard has passed; "FPS: " lines on stdout.
TEST(MainGameRun, StartupReloadAndF2)
{
    RegisterTestTypes();
    MainGame* pGame = new MainGame("tests/data/scenes/game.json");
    std::vector<int> loadsAt;
    int lastLoads = 0;
    RegisterScript(
        [&](int frame)
        {
            FileScene* pScene = ActiveFileScene();
            if (pScene->GetLoadCount() != lastLoads)
            {
                lastLoads = pScene->GetLoadCount();
                loadsAt.push_back(frame);
            }
            if (frame == 30)
                TarnwickGame::WindowProcedure(pGame->GetWindowHandle(), WM_KEYUP, VK_F2, KeyUp());
            const GameTimer* pTimer = pScene->GetSceneContext().pGameTime;
            if (frame > 60 && pTimer->GetTotal() > 2.5f)
                PostQuitMessage(0);
            if (frame > 5000)
                PostQuitMessage(0);
        });
    testing::internal::CaptureStdout();
    EXPECT_EQ(gamerun::RunScripted(*pGame, 5100), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    FileScene* pScene = ActiveFileScene();
    ASSERT_NE(pScene, nullptr);
    EXPECT_EQ(pScene->GetLoadCount(), 3);
    // Frame 1 saw the first read; the second ran in the 22nd Update; F2 in
    // frame 30 switches at frame 31, and the reload waits for the guard.
    ASSERT_EQ(loadsAt.size(), 3u);
    EXPECT_EQ(loadsAt[0], 1);
    EXPECT_EQ(loadsAt[1], 22);
    EXPECT_EQ(loadsAt[2], 43);
    // The level's own camera is active after the reloads, not a freed one.
    const GameObject* pCam = FindRoot(*pScene, L"Cam");
    ASSERT_NE(pCam, nullptr);
    EXPECT_EQ(pScene->GetActiveCamera(), pCam->GetComponent<CameraComponent>());
    EXPECT_NE(out.find("FPS: "), std::string::npos);
    ScriptComponent::Script = nullptr;
    delete pGame;
}

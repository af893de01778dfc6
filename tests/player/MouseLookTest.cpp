// Mouse look as a player makes it: the shipped first level in the game's
// real window, on an X server of this program's own, the pointer moved and
// the keys pressed through the server's test extension (the server moves
// its pointer and sends the window the events a mouse would), and a fixed
// clock at two frame rates.
#include "engine/core/AppSettings.h"
#include "gameplay/components/CameraRotationComponent.h"
#include "gameplay/components/CaptureMouseComponent.h"
#include "gameplay/components/GameState.h"
#include "main/MainGame.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"
#include "tests/player/OwnXServer.h"
#include "tests/player/WindowedPlay.h"
#include "tests/player/XTestHand.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace gamescript;

namespace
{
constexpr const char* kLevel = "Resources/Scenes/Startup.json";

std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }

struct Angles
{
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// What one run saw; failures name what went wrong where.
struct Look
{
    Angles captured, start, right, back;
    float speedH = 0.0f, speedV = 0.0f;
    std::vector<std::string> failures;
};

// The player's part, frame by frame, once the level runs with the mouse
// captured: right and down, still, back, still; the focus away and back;
// then Escape and a click on the pause menu's Quit.
class LookScript
{
public:
    LookScript(Look& look, std::int64_t step) : m_Look(look), m_Step(step) {}

    void Tick(int frame)
    {
        g_Clock += m_Step;
        if (!m_pHand)
            Begin();
        if (!m_pHand->IsReady())
            return Fail("no X test extension on the game's window");
        if (m_Ready == 0 && !IsReady(frame))
        {
            if (frame > 900)
                Fail("the level never ran with the mouse captured and the window focused");
            return;
        }
        Play(frame - m_Ready);
    }

private:
    void Begin()
    {
        m_pWindow = static_cast<SDL_Window*>(AppSettings::WindowHandle->SdlWindow());
        m_pHand = std::make_unique<XTestHand>(m_pWindow);
        if (!m_pHand->IsReady())
            return;
        int x = 0, y = 0;
        SDL_GetWindowPosition(m_pWindow, &x, &y);
        m_CentreX = x + AppSettings::Width / 2;
        m_CentreY = y + AppSettings::Height / 2;
        // Inside the window but off its centre: the capture's jump to the
        // centre is no movement.
        m_pHand->MovePointerTo(x + 200, y + 100);
        m_pHand->Focus(true);
    }

    bool IsReady(int frame)
    {
        FileScene* pScene = ActiveFileScene();
        const GameState* pState = GameState::GetCurrent();
        const auto* pCapture = pScene ? FindInTree<CaptureMouseComponent>(pScene->GetRoots()) : nullptr;
        m_pRotation = pScene ? FindInTree<CameraRotationComponent>(pScene->GetRoots()) : nullptr;
        const bool captured =
            pScene && pScene->GetScenePath() == kLevel && m_pRotation && pCapture && pCapture->HasCaptured;
        // This script runs before the level's objects: the angles as the
        // frame of the capture left them.
        if (captured && !m_SawCapture)
            m_Look.captured = Now();
        m_SawCapture = captured;
        const bool running = captured && pState && pState->PlayerSpawner.IsValid() &&
                             pState->PlayerSpawner->SpawnedPlayer.IsValid() && SDL_GetKeyboardFocus() == m_pWindow;
        m_RunningSince = running ? (m_RunningSince ? m_RunningSince : frame) : 0;
        if (!running || frame - m_RunningSince < 10)
            return false;
        m_Ready = frame;
        return true;
    }

    Angles Now() const { return {m_pRotation->HRotation, m_pRotation->VRotation}; }

    void Play(int t)
    {
        switch (t)
        {
        case 0:
            m_Look.start = Now();
            m_Look.speedH = m_pRotation->HRotationSpeed;
            m_Look.speedV = m_pRotation->VRotationSpeed;
            m_pHand->MovePointerBy(60, 30);
            break;
        case 3: m_Look.right = Now(); break;
        case 4:
        case 5:
        case 6:
        case 7: Still(m_Look.right, "after the move right and down"); break;
        case 8: m_pHand->MovePointerBy(-60, -30); break;
        case 11: m_Look.back = Now(); break;
        case 12:
        case 13:
        case 14:
        case 15: Still(m_Look.back, "after the move back"); break;
        case 16: m_pHand->Focus(false); break;
        case 18: m_pHand->MovePointerBy(100, 0); break;
        case 21:
            Still(m_Look.back, "with the window in the background");
            PointerAt(m_CentreX + 100, m_CentreY, "the game takes no pointer while in the background");
            m_pHand->Focus(true);
            break;
        case 25:
            // Leaving the window paused the game: the menu shows and the
            // pointer stays where the hand left it.
            Still(m_Look.back, "once the window has the focus again");
            PointerAt(m_CentreX + 100, m_CentreY, "paused by the lost focus, the pointer is free");
            if (!IsMenuOpen())
                Fail("the lost focus did not pause the game");
            m_pHand->Key("Escape", true);
            break;
        case 26: m_pHand->Key("Escape", false); break;
        case 30:
            Still(m_Look.back, "once the game goes on");
            PointerAt(m_CentreX, m_CentreY, "back at the centre once the game goes on");
            m_pHand->Key("Escape", true);
            break;
        case 31: m_pHand->Key("Escape", false); break;
        case 36: PointAtQuit(); break;
        case 42:
            Still(m_Look.back, "paused, with the pointer free");
            m_pHand->LeftButton(true);
            break;
        case 43: m_pHand->LeftButton(false); break;
        case 84: Fail("Quit did not end the game"); break;
        default: break;
        }
    }

    bool IsMenuOpen() const
    {
        const FileScene* pScene = ActiveFileScene();
        const GameObject* pMenu = pScene ? FindRoot(*pScene, L"PauseMenu") : nullptr;
        return pMenu && pMenu->IsActive();
    }

    void PointAtQuit()
    {
        const FileScene* pScene = ActiveFileScene();
        const GameObject* pMenu = FindRoot(*pScene, L"PauseMenu");
        const GameObject* pQuit = FindChild(pMenu, L"QuitButton");
        if (!pMenu || !pMenu->IsActive() || !pQuit)
            return Fail("Escape did not open the pause menu with its Quit button");
        const XMFLOAT3& at = pQuit->GetTransform()->GetWorldPosition();
        m_pHand->MovePointerBy(static_cast<int>(at.x) - AppSettings::Width / 2,
                               static_cast<int>(at.y) - AppSettings::Height / 2);
    }

    void Still(const Angles& expected, const std::string& when)
    {
        const Angles now = Now();
        if (now.yaw != expected.yaw || now.pitch != expected.pitch)
            m_Look.failures.push_back("the view turned " + when + ": yaw " + std::to_string(expected.yaw) + " -> " +
                                      std::to_string(now.yaw) + ", pitch " + std::to_string(expected.pitch) + " -> " +
                                      std::to_string(now.pitch));
    }

    void PointerAt(int x, int y, const std::string& what)
    {
        int atX = 0, atY = 0;
        if (!m_pHand->GetPointer(atX, atY) || atX != x || atY != y)
            m_Look.failures.push_back(what + ": the pointer is at " + std::to_string(atX) + ", " + std::to_string(atY) +
                                      ", not " + std::to_string(x) + ", " + std::to_string(y));
    }

    void Fail(const std::string& what)
    {
        if (m_Failed)
            return;
        m_Failed = true;
        m_Look.failures.push_back(what);
        PostQuitMessage(0);
    }

    Look& m_Look;
    std::int64_t m_Step;
    SDL_Window* m_pWindow = nullptr;
    std::unique_ptr<XTestHand> m_pHand;
    CameraRotationComponent* m_pRotation = nullptr;
    int m_CentreX = 0, m_CentreY = 0;
    int m_RunningSince = 0;
    int m_Ready = 0;
    bool m_SawCapture = false;
    bool m_Failed = false;
};

Look PlayAt(int framesPerSecond)
{
    Look look;
    LookScript script(look, 1000000 / framesPerSecond);
    RegisterBootScript(kLevel, [&script](int frame) { script.Tick(frame); });
    const GameScene::TimerSourceOverride timer(&Clock, 1000000);
    MainGame* pGame = new MainGame(BootLevel);
    EXPECT_EQ(gamerun::RunScripted(*pGame, 1200), 0);
    ScriptComponent::Script = nullptr;
    delete pGame;
    return look;
}
}

// Right and down by (60, 30) pixels, then back: the view turns by the
// level's speeds (a pixel turns by Speed / 60 degrees) and returns to where
// it was; it stays still while the mouse does, at 50 and at 200 frames a
// second alike. Leaving the window pauses the game and frees the pointer;
// the pointer stays with the game while it plays with the focus, so the
// pause menu's Quit is where the player points.
TEST(MouseLook, TurnsByTheMovementAndBackAtAnyFrameRate)
{
    std::string why;
    ASSERT_TRUE(OwnXServer::Start(why)) << why;
    const Look slow = PlayAt(50);
    const Look fast = PlayAt(200);
    for (const Look* pLook : {&slow, &fast})
    {
        SCOPED_TRACE(pLook == &slow ? "50 fps" : "200 fps");
        for (const std::string& failure : pLook->failures)
            ADD_FAILURE() << failure;
        EXPECT_FLOAT_EQ(pLook->start.yaw, pLook->captured.yaw) << "the capture's jump to the centre turned the view";
        EXPECT_FLOAT_EQ(pLook->start.pitch, pLook->captured.pitch);
        EXPECT_NEAR(pLook->right.yaw - pLook->start.yaw, 60.0f * pLook->speedH / 60.0f, 1e-4f);
        EXPECT_NEAR(pLook->right.pitch - pLook->start.pitch, 30.0f * pLook->speedV / 60.0f, 1e-4f);
        EXPECT_NEAR(pLook->back.yaw, pLook->start.yaw, 1e-4f);
        EXPECT_NEAR(pLook->back.pitch, pLook->start.pitch, 1e-4f);
    }
    EXPECT_FLOAT_EQ(slow.right.yaw, fast.right.yaw) << "the same hand movement, the same turn";
    EXPECT_FLOAT_EQ(slow.right.pitch, fast.right.pitch);
}

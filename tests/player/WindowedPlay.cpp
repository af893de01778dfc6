/*
 * Runs the game in a real window on one level, with a boot script calling Tick every frame and a
 * fake clock that Tick advances by a fixed step. On the first tick Tick makes the pointer and
 * window helpers. It then waits until the level has run for 10 frames with the mouse captured, the
 * player grounded and the window focused, and from then on hands the play callback frame numbers
 * counted from that moment. Failures are gathered as strings, and Run returns them after the game
 * ends.
 */
#include "tests/player/WindowedPlay.h"

#include "engine/core/AppSettings.h"
#include "gameplay/components/CameraRotationComponent.h"
#include "gameplay/components/CaptureMouseComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/GameState.h"
#include "main/MainGame.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"

#include <SDL.h>

using namespace gamescript;

namespace
{
// The game's timer reads this at 1000000 units a second, through the override in Run.
std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }
}

// Looks only at direct children; a null parent finds nothing.
const GameObject* FindChild(const GameObject* pParent, const std::wstring& name)
{
    for (const GameObject* pChild : pParent ? pParent->GetChildren() : std::vector<GameObject*>{})
        if (pChild->GetName() == name)
            return pChild;
    return nullptr;
}

std::vector<std::string> WindowedPlay::Run(const char* level, int framesPerSecond, Play play, After after,
                                           int maxFrames)
{
    MainGame* pGame = new MainGame(BootLevel);
    // The step is an integer: 60 frames a second gives 16666 units a frame.
    WindowedPlay run(pGame, std::move(play), 1000000 / framesPerSecond);
    run.m_pLevel = level;
    // The script captures run by reference, so it must not outlive this call.
    RegisterBootScript(level, [&run](int frame) { run.Tick(frame); });
    {
        // The override holds only while the game runs.
        const GameScene::TimerSourceOverride timer(&Clock, 1000000);
        EXPECT_EQ(gamerun::RunScripted(*pGame, maxFrames), 0);
    }
    ScriptComponent::Script = nullptr;
    // A game that stopped without Quit being called counts as a failure.
    if (!run.m_Ended)
        run.m_Failures.push_back("the script never quit");
    // The after callback needs the keeper, so it is skipped when the helpers were never made or
    // never became ready.
    if (after && run.m_pKeeper && run.m_pKeeper->IsReady())
        after(run);
    // The helpers were made from the game's window, so they are released before the game is
    // deleted.
    run.m_pHand.reset();
    run.m_pKeeper.reset();
    delete pGame;
    return std::move(run.m_Failures);
}

void WindowedPlay::Tick(int frame)
{
    // The clock keeps advancing after the end, so the game still sees time pass while it shuts
    // down.
    g_Clock += m_Step;
    if (m_Ended)
        return;
    if (!m_pHand)
    {
        m_pWindow = static_cast<SDL_Window*>(AppSettings::WindowHandle->SdlWindow());
        m_pHand = std::make_unique<XTestHand>(m_pWindow);
        m_pKeeper = std::make_unique<XWindowKeeper>(m_pWindow);
        if (!m_pHand->IsReady() || !m_pKeeper->IsReady())
            return Fail("no X test extension on the game's window");
        // Inside the window but off its centre: the capture's jump to the
        // centre is no movement.
        int x = 0, y = 0;
        ScreenPoint(200, 100, x, y);
        m_pHand->MovePointerTo(x, y);
        m_pHand->Focus(true);
    }
    // Once m_Ready is set, play gets 0 on the ready frame: a run that starts at frame 40 is ready
    // at 50.
    if (m_Ready == 0 && !IsReady(frame))
    {
        // Fail also quits, so later ticks return early.
        if (frame > 900)
            Fail("the level never ran with the mouse captured and the window focused");
        return;
    }
    m_Play(*this, frame - m_Ready);
}

bool WindowedPlay::IsReady(int frame)
{
    FileScene* pScene = Scene();
    const GameState* pState = State();
    const auto* pCapture = pScene ? FindInTree<CaptureMouseComponent>(pScene->GetRoots()) : nullptr;
    const CharacterComponent* pPlayer = Player();
    const bool running = pScene && pScene->GetScenePath() == m_pLevel && pCapture && pCapture->HasCaptured && pState &&
                         pPlayer && pPlayer->IsGrounded && SDL_GetKeyboardFocus() == m_pWindow;
    // Any frame that is not running resets the count to 0.
    m_RunningSince = running ? (m_RunningSince ? m_RunningSince : frame) : 0;
    if (!running || frame - m_RunningSince < 10)
        return false;
    m_Ready = frame;
    return true;
}

FileScene* WindowedPlay::Scene() const { return ActiveFileScene(); }

GameState* WindowedPlay::State() const { return GameState::GetCurrent(); }

CharacterComponent* WindowedPlay::Player() const
{
    const GameState* pState = State();
    // Null until a spawner exists and has spawned a player.
    if (!pState || !pState->PlayerSpawner.IsValid() || !pState->PlayerSpawner->SpawnedPlayer.IsValid())
        return nullptr;
    return pState->PlayerSpawner->SpawnedPlayer->GetGameObject()->GetComponent<CharacterComponent>();
}

CameraRotationComponent* WindowedPlay::Rotation() const
{
    const FileScene* pScene = Scene();
    return pScene ? FindInTree<CameraRotationComponent>(pScene->GetRoots()) : nullptr;
}

const GameObject* WindowedPlay::Root(const std::wstring& name) const
{
    const FileScene* pScene = Scene();
    return pScene ? FindRoot(*pScene, name) : nullptr;
}

bool WindowedPlay::IsActive(const std::wstring& rootName) const
{
    const GameObject* pRoot = Root(rootName);
    return pRoot && pRoot->IsActive();
}

void WindowedPlay::ClientSize(int& width, int& height) const { SDL_GetWindowSize(m_pWindow, &width, &height); }

void WindowedPlay::ScreenPoint(int clientX, int clientY, int& x, int& y) const
{
    // Where the server has the window: SDL's own idea of the place may lag
    // behind a move it did not make.
    int width = 0, height = 0;
    // Only the position is used; the size is read and dropped.
    m_pKeeper->Geometry(x, y, width, height);
    x += clientX;
    y += clientY;
}

void WindowedPlay::Fail(const std::string& what)
{
    m_Failures.push_back(what);
    Quit();
}

void WindowedPlay::Check(bool ok, const std::string& what)
{
    if (!ok)
        m_Failures.push_back(what);
}

void WindowedPlay::Quit()
{
    // One quit message, however many failures.
    if (m_Ended)
        return;
    m_Ended = true;
    PostQuitMessage(0);
}

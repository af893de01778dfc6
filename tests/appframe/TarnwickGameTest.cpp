/*
 * Drives TarnwickGame through a test subclass and a scripted scene, checking window setup, the
 * per-frame loop, window message handling, full-screen toggling and start-up failures. TestGame
 * exposes its overrides as function fields that a test sets before Run. ScriptedScene calls its
 * step on every Update with the frame number, so a test sends or posts window messages in one
 * frame and records state in later ones. The loop ends one frame after PostQuitMessage, so frame
 * counts run one past the frame that posts it. The fixture flushes pending window messages around
 * each test and re-enables the global InputManager, because message handling can switch it off.
 */
#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/app/TarnwickGame.h"
#include "engine/core/GameTimer.h"
#include "engine/core/InputManager.h"
#include "engine/graphics/RenderTarget.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuOutput.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/gpu/GpuSwapChain.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GameRun.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A key used only to see whether a key message reaches the hook.
constexpr WPARAM kF3 = 0x72;

// A scene whose frames run a script: step(frame) with frame counted from 1.
class ScriptedScene final : public GameScene
{
public:
    explicit ScriptedScene(std::function<void(ScriptedScene&, int)> step)
        : GameScene(L"Scripted"), m_Step(std::move(step))
    {
    }
    // Incremented before the step runs, so the first Update passes frame 1.
    int Frames = 0;
    // Reads the timer from the scene context, letting a test see whether scene time is running.
    GameTimer* Timer() { return GetSceneContext().pGameTime; }

protected:
    void Initialize() override {}
    void Update() override { m_Step(*this, ++Frames); }
    void Draw() override {}

private:
    std::function<void(ScriptedScene&, int)> m_Step;
};

// Each override calls its function only when one is set. The window hook records every message it
// is given and returns HookResult. A return of -1 leaves the default handling in place, and 0
// stops it, as the WM_CLOSE case shows.
class TestGame final : public TarnwickGame
{
public:
    std::function<void(AppSettings&)> Preparing;
    std::function<void(TestGame&)> Init;
    std::vector<UINT> HookMessages;
    LRESULT HookResult = -1;
    int FramesAtQuit = -1;

protected:
    // Lets a test change AppSettings before the game sets itself up, for example to hand it an
    // output.
    void OnGamePreparing(AppSettings& settings) override
    {
        if (Preparing)
            Preparing(settings);
    }
    LRESULT WindowProcedureHook(HWND, UINT message, WPARAM, LPARAM) override
    {
        HookMessages.push_back(message);
        return HookResult;
    }
    // Runs only after the window and device are set up, so the failure tests use it to prove
    // start-up stopped earlier.
    void Initialize() override
    {
        if (Init)
            Init(*this);
    }
};

class TarnwickGameTest : public ::testing::Test
{
protected:
    // A quit or sizing message left over from an earlier test would otherwise reach this test's
    // loop.
    void SetUp() override { WindowFlushMessages(); }
    void TearDown() override
    {
        delete m_pGame;
        WindowFlushMessages();
        // Focus loss, size-move and hiding switch the global input manager off, and that would
        // carry into the next test.
        InputManager::SetEnabled(true);
    }
    // Runs a game whose one scene (made active at once) runs `step` per frame.
    HRESULT RunScripted(std::function<void(ScriptedScene&, int)> step)
    {
        // Adds the scene and makes it active inside Initialize, so the first frame's Update is
        // already this scene's.
        m_pGame->Init = [this, step](TestGame&)
        {
            m_pScene = new ScriptedScene(step);
            SceneManager::GetInstance()->AddGameScene(m_pScene);
            SceneManager::GetInstance()->SetActiveGameScene(L"Scripted");
        };
        return gamerun::RunScripted(*m_pGame, 1000);
    }

    TestGame* m_pGame = new TestGame;
    ScriptedScene* m_pScene = nullptr;
};

TEST_F(TarnwickGameTest, OpensCentredWindowAndClearsEveryFrame)
{
    RECT desktop;
    // The display bounds are read before the run, so the expected window position can be computed.
    ASSERT_TRUE(GetDisplayBounds(0, &desktop)) << VideoFailureReason();
    HRESULT hr = RunScripted(
        [](ScriptedScene&, int frame)
        {
            // Quit is posted in frame 2, and the loop still runs frame 3 before it sees the quit.
            if (frame == 2)
                PostQuitMessage(0);
        });
    ASSERT_EQ(hr, S_OK) << VideoFailureReason();
    HWND hwnd = m_pGame->GetWindowHandle();
    ASSERT_TRUE(Window::IsWindow(hwnd));
    EXPECT_EQ(hwnd->Title(), L"Tarnwick Engine (DX11)");
    EXPECT_EQ(hwnd->ClassName(), L"TarnwickWindowClass");
    std::int32_t w = 0, h = 0, x = 0, y = 0;
    hwnd->GetClientSize(&w, &h);
    hwnd->GetPosition(&x, &y);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Uses the same CenterOnDesktop that the centring table checks, so this test only confirms the
    // window was placed with it.
    const POINT centre = TarnwickGame::CenterOnDesktop(desktop, 1280, 720);
    EXPECT_EQ(x, centre.x);
    EXPECT_EQ(y, centre.y);

    // One more frame ran after the quit message.
    EXPECT_EQ(m_pScene->Frames, 3);
    EXPECT_EQ(m_pGame->GetSwapChain()->PresentCount(), 3u);

    RenderTarget* pTarget = m_pGame->GetDefaultRenderTarget();
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->GetDesc().Width, 1280);
    EXPECT_EQ(pTarget->GetDesc().Height, 720);
    EXPECT_TRUE(pTarget->GetDesc().EnableColorSRV) << "the back buffer allows shader input";
    EXPECT_NE(pTarget->GetShaderResourceView(), nullptr);
    std::uint8_t rgba[4] = {};
    // Two opposite corners and the centre all hold the clear colour, so the whole back buffer was
    // cleared.
    for (auto [px, py] : {std::pair{0u, 0u}, std::pair{1279u, 719u}, std::pair{640u, 360u}})
    {
        ASSERT_EQ(GpuReadPixel(m_pGame->GetDeviceContext(), pTarget->GetColorTexture(), px, py, rgba), S_OK);
        EXPECT_EQ((std::array<int, 4>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::array<int, 4>{100, 149, 237, 255}));
    }
    const GpuViewport& vp = m_pGame->GetViewport();
    EXPECT_EQ(vp.Width, 1280.0f);
    EXPECT_EQ(vp.Height, 720.0f);
    EXPECT_EQ(vp.MaxDepth, 1.0f);
}

TEST_F(TarnwickGameTest, MinimiseStopsTheSceneTimerAndRestoreStartsIt)
{
    // Restoring a window that was maximised before it was minimised reports
    // SIZE_MAXIMIZED: it must count as active again too.
    for (WPARAM restore : {SIZE_RESTORED, SIZE_MAXIMIZED})
    {
        // Each restore kind needs a fresh game, with messages from the previous run flushed first.
        WindowFlushMessages();
        delete m_pGame;
        m_pGame = new TestGame;
        std::vector<bool> running;
        std::vector<bool> active;
        std::vector<std::size_t> hookCalls;
        std::vector<std::uint64_t> presents;
        HRESULT hr = RunScripted(
            [&](ScriptedScene& scene, int frame)
            {
                HWND hwnd = AppSettings::WindowHandle;
                // Recorded at the start of each frame, before this frame presents, so each value
                // counts earlier frames only.
                presents.push_back(m_pGame->GetSwapChain()->PresentCount());
                running.push_back(scene.Timer()->IsRunning());
                active.push_back(m_pGame->IsActive());
                hookCalls.push_back(m_pGame->HookMessages.size());
                if (frame == 1)
                {
                    PostMessageW(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
                    PostMessageW(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
                    // A key release posted while minimised, which the hook counts below must not
                    // include.
                    PostMessageW(hwnd, WM_KEYUP, kF3, KEY_LPARAM_RELEASED | KEY_LPARAM_PREVIOUS_DOWN | 1);
                }
                if (frame == 2)
                {
                    // Frame 2 runs after the minimise messages, so scene time has not advanced.
                    EXPECT_EQ(scene.Timer()->GetElapsed(), 0.0f) << "paused while minimised";
                    PostMessageW(hwnd, WM_SIZE, restore, 0);
                    PostMessageW(hwnd, WM_KEYUP, kF3, KEY_LPARAM_RELEASED | KEY_LPARAM_PREVIOUS_DOWN | 1);
                }
                if (frame == 3)
                    PostQuitMessage(0);
            });
        ASSERT_EQ(hr, S_OK) << VideoFailureReason();
        // Frame 1 runs normally, frame 2 follows the minimise, frame 3 follows the restore, and
        // frame 4 is the extra frame after the quit.
        EXPECT_EQ(running, (std::vector<bool>{true, false, true, true})) << "restore kind " << restore;
        EXPECT_EQ(active, (std::vector<bool>{true, false, true, true})) << "restore kind " << restore;
        // Frame 1 presented (1 at frame 2), minimised frame 2 did not (still 1 at frame 3), and
        // frame 3 did (2 at frame 4).
        EXPECT_EQ(presents, (std::vector<std::uint64_t>{0, 1, 1, 2})) << "the minimised frame drew nothing";
        // The key while inactive never reached the hook; the one after did.
        ASSERT_EQ(hookCalls.size(), 4u);
        EXPECT_EQ(hookCalls[1], hookCalls[0]);
        // Frame 2 posted the restore and the key, and the count grew by one: the key was forwarded
        // and the size message was not.
        EXPECT_EQ(hookCalls[2], hookCalls[1] + 1);
    }
}

TEST_F(TarnwickGameTest, WindowProcedureTable)
{
    HRESULT hr = RunScripted(
        [&](ScriptedScene&, int frame)
        {
            if (frame != 1)
                return;
            HWND hwnd = AppSettings::WindowHandle;
            auto& hooks = m_pGame->HookMessages;
            // Emptied so that each row measures only the messages it sends itself.
            hooks.clear();
            struct Case
            {
                UINT Message;
                WPARAM WParam;
                bool Forwarded;
                bool ActiveAfter;
                bool InputAfter;
            };
            // Rows run in order and each starts from the state the row before left. Each row gives
            // whether the hook saw the message, then IsActive and InputManager::IsEnabled after
            // it. Focus changes and a deactivating message switch only input. Size-move and hiding
            // also make the game inactive, and a key sent in between is not forwarded.
            const Case cases[] = {
                {WM_SIZE, SIZE_RESTORED, false, true, true},
                {WM_ACTIVATE, WA_INACTIVE, false, true, false},
                {WM_ACTIVATE, WA_CLICKACTIVE, false, true, true},
                {WM_ACTIVATE, WA_ACTIVE | 0x10000, false, true, false}, // exact compare only
                {WM_ACTIVATE, WA_ACTIVE, false, true, true},
                {WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), false, true, false},
                {WM_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), false, true, true},
                {WM_SETFOCUS, 0, true, true, true},
                {WM_ENTERSIZEMOVE, 0, false, false, false},
                {WM_KEYDOWN, kF3, false, false, false},
                {WM_EXITSIZEMOVE, 0, true, true, true},
                {WM_KEYDOWN, kF3, true, true, true},
                {WM_SHOWWINDOW, 0, false, false, true}, // hidden: as minimised
                {WM_KEYDOWN, kF3, false, false, true},
                {WM_SHOWWINDOW, 1, true, true, true},
            };
            for (const Case& c : cases)
            {
                const std::size_t before = hooks.size();
                // SendMessageW runs the window procedure before returning, so state can be checked
                // at once.
                SendMessageW(hwnd, c.Message, c.WParam, 0);
                EXPECT_EQ(hooks.size() > before, c.Forwarded) << std::hex << c.Message << " " << c.WParam;
                EXPECT_EQ(m_pGame->IsActive(), c.ActiveAfter) << std::hex << c.Message;
                EXPECT_EQ(InputManager::IsEnabled(), c.InputAfter) << std::hex << c.Message << " " << c.WParam;
            }
            // A hook that handles WM_CLOSE keeps the default handling (destroy,
            // then quit) from running; an unhandled close quits.
            m_pGame->HookResult = 0;
            // The hook's 0 is returned and no WM_QUIT is queued, so the default close did not run.
            EXPECT_EQ(SendMessageW(hwnd, WM_CLOSE, 0, 0), 0);
            MSG msg;
            EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
            m_pGame->HookResult = -1;
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            // PM_NOREMOVE leaves the quit queued, so the loop ends after one more frame.
            EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
        });
    ASSERT_EQ(hr, S_OK) << VideoFailureReason();
    EXPECT_EQ(m_pScene->Frames, 2) << "the close quit after one more frame";
}

// F11 and Alt+Enter each go to full screen and back; a key's repeats and
// Enter alone do nothing; the back buffer keeps the settings' size.
TEST_F(TarnwickGameTest, F11AndAltEnterToggleFullScreen)
{
    HRESULT hr = RunScripted(
        [&](ScriptedScene&, int frame)
        {
            if (frame != 1)
                return;
            HWND hwnd = AppSettings::WindowHandle;
            RECT display;
            ASSERT_TRUE(GetDisplayBounds(0, &display));
            struct Case
            {
                WPARAM Key;
                LPARAM Flags;
                bool FullAfter;
            };
            // A press with the previous-down flag is a repeat and changes nothing. Enter toggles
            // only with the Alt flag.
            const Case cases[] = {
                {VK_F11, 0, true},
                {VK_F11, KEY_LPARAM_PREVIOUS_DOWN, true}, // held: a repeat
                {VK_F11, 0, false},
                {VK_RETURN, 0, false},
                {VK_RETURN, KEY_LPARAM_ALT_DOWN, true},
                {VK_RETURN, KEY_LPARAM_ALT_DOWN | KEY_LPARAM_PREVIOUS_DOWN, true},
                {VK_RETURN, KEY_LPARAM_ALT_DOWN, false},
            };
            for (const Case& c : cases)
            {
                // The low bit of lParam gives a repeat count of 1.
                SendMessageW(hwnd, WM_KEYDOWN, c.Key, 1 | c.Flags);
                EXPECT_EQ(hwnd->IsFullscreen(), c.FullAfter) << std::hex << c.Key << " " << c.Flags;
                std::int32_t w = 0, h = 0;
                hwnd->GetClientSize(&w, &h);
                EXPECT_EQ(w, c.FullAfter ? display.right - display.left : 1280) << std::hex << c.Key << " " << c.Flags;
                EXPECT_EQ(h, c.FullAfter ? display.bottom - display.top : 720) << std::hex << c.Key << " " << c.Flags;
            }
            PostQuitMessage(0);
        });
    ASSERT_EQ(hr, S_OK) << VideoFailureReason();
    // After full screen and back, the default target still has the settings' 1280 by 720.
    EXPECT_EQ(m_pGame->GetDefaultRenderTarget()->GetDesc().Width, 1280);
    EXPECT_EQ(m_pGame->GetDefaultRenderTarget()->GetDesc().Height, 720);
}

TEST_F(TarnwickGameTest, SetRenderTargetWithNullBindsTheDefaultTarget)
{
    RunScripted(
        [&](ScriptedScene&, int frame)
        {
            if (frame != 1)
                return;
            // An 8 by 8 target on the game's device, with the default colour and depth buffers.
            RenderTarget other(m_pGame->GetDevice());
            RenderTargetDesc desc;
            desc.Width = desc.Height = 8;
            ASSERT_EQ(other.Create(desc), S_OK);
            m_pGame->SetRenderTarget(&other);
            EXPECT_EQ(m_pGame->GetRenderTarget(), &other);
            m_pGame->SetRenderTarget(nullptr);
            EXPECT_EQ(m_pGame->GetRenderTarget(), m_pGame->GetDefaultRenderTarget());
            GpuRenderTargetView* pView = nullptr;
            GpuDepthStencilView* pDepth = nullptr;
            // Reads back what is bound on the context. The views returned are released after the
            // comparison.
            m_pGame->GetDeviceContext()->OMGetRenderTargets(1, &pView, &pDepth);
            EXPECT_EQ(pView, m_pGame->GetDefaultRenderTarget()->GetRenderTargetView());
            EXPECT_EQ(pDepth, m_pGame->GetDefaultRenderTarget()->GetDepthStencilView());
            GpuSafeRelease(pView);
            GpuSafeRelease(pDepth);
            PostQuitMessage(0);
        });
}

// A host's bound ends the loop whatever the game does, and the next Run in
// the process counts afresh.
TEST_F(TarnwickGameTest, AFrameLimitEndsTheLoop)
{
    // Init is set here directly, and the scene never quits, so only the frame limit can end the
    // loop.
    m_pGame->Init = [this](TestGame&)
    {
        m_pScene = new ScriptedScene([](ScriptedScene&, int) {});
        SceneManager::GetInstance()->AddGameScene(m_pScene);
        SceneManager::GetInstance()->SetActiveGameScene(L"Scripted");
    };
    ASSERT_EQ(gamerun::RunForFrames(*m_pGame, 7), S_OK) << VideoFailureReason();
    EXPECT_EQ(m_pGame->GetFrameCount(), 7);
    EXPECT_EQ(m_pScene->Frames, 7);
}

TEST_F(TarnwickGameTest, SuppliedOutputIsKeptAndCentresTheWindow)
{
    GpuOutput* pOutput = nullptr;
    // The output spans 1400 by 840 from (100, 60), which puts its centre at (800, 480).
    ASSERT_EQ(GpuCreateOutput({100, 60, 1500, 900}, &pOutput), S_OK);
    m_pGame->Preparing = [pOutput](AppSettings& settings) { settings.Output = pOutput; };
    ASSERT_EQ(RunScripted([](ScriptedScene&, int) { PostQuitMessage(0); }), S_OK) << VideoFailureReason();
    EXPECT_EQ(AppSettings::Output, pOutput);
    std::int32_t x = 0, y = 0;
    m_pGame->GetWindowHandle()->GetPosition(&x, &y);
    // 100 + 1400/2 - 1280/2 = 160, and below it 60 + 840/2 - 720/2 = 120.
    EXPECT_EQ(x, 100 + 700 - 640);
    EXPECT_EQ(y, 60 + 420 - 360);
}

TEST_F(TarnwickGameTest, WindowFailureIsReportedAndNoFrameRuns)
{
    struct Case
    {
        std::uint32_t LastError;
        HRESULT Expected;
    };
    // An error code of 0 would convert to S_OK: it must still fail.
    for (const Case& c :
         {Case{ERROR_CANNOT_FIND_WND_CLASS, HResultFromWin32(ERROR_CANNOT_FIND_WND_CLASS)}, Case{0, E_FAIL}})
    {
        delete m_pGame;
        m_pGame = new TestGame;
        testsupport::RecordedBoxes().clear();
        bool initialized = false;
        m_pGame->Init = [&](TestGame&) { initialized = true; };
        // The next window creation fails with this last error, and Run must return the HRESULT
        // built from it.
        WindowInjectCreateFailure(c.LastError);
        EXPECT_EQ(m_pGame->Run(nullptr), c.Expected);
        EXPECT_FALSE(initialized);
        EXPECT_EQ(m_pGame->GetDevice(), nullptr);
        ASSERT_EQ(testsupport::RecordedBoxes().size(), 1u);
        // rfind with position 0 matches only at the start, so this checks the box's prefix.
        EXPECT_EQ(testsupport::RecordedBoxes()[0].rfind(L">ORIGIN:\nTarnwickGame::InitializeWindow\n\nERROR:\n", 0),
                  0u);
    }
}

// Set by RecordExit, so a test can see the code passed to the replaced exit function.
int g_ExitCode = 0;
void RecordExit(int code) { g_ExitCode = code; }

TEST_F(TarnwickGameTest, FeatureLevelTenWarnsAndGoesOn)
{
    LogCapture capture;
    // Reports feature level 10.1 for this scope: start-up must warn and still run.
    const GpuFeatureLevelOverride level(GpuFeatureLevel::Level_10_1);
    EXPECT_EQ(RunScripted([](ScriptedScene&, int) { PostQuitMessage(0); }), S_OK) << VideoFailureReason();
    EXPECT_TRUE(
        capture.Contains(L"Feature level 10.1, some DirectX11 specific features won't be available on this device!"));
    EXPECT_TRUE(capture.Contains(L"Viewport ownership, tarnwickgame"));
}

TEST_F(TarnwickGameTest, FeatureLevelBelowTenExitsWithMinusOne)
{
    testsupport::RecordedBoxes().clear();
    const GpuFeatureLevelOverride level(GpuFeatureLevel::Level_9_3);
    // Replaces the process exit with RecordExit for this scope, so the test goes on after start-up
    // gives up.
    const TarnwickGame::ExitFunctionOverride exit(&RecordExit);
    g_ExitCode = 0;
    bool initialized = false;
    m_pGame->Init = [&](TestGame&) { initialized = true; };
    m_pGame->Run(nullptr);
    EXPECT_EQ(g_ExitCode, -1);
    EXPECT_FALSE(initialized);
    // (With a real exit the process ends here; the replaced exit returns and
    // the failed step reports once more.)
    ASSERT_GE(testsupport::RecordedBoxes().size(), 1u);
    EXPECT_EQ(testsupport::RecordedBoxes()[0], L">ORIGIN:\nFeature level 10.0+ not supported on this "
                                               L"device!\n\nERROR:\nCould not find a description for error -1.");
}

TEST(TarnwickGameDeathTest, FeatureLevelBelowTenEndsTheProcess)
{
    // The threadsafe style runs the child in a fresh run of the test binary rather than a fork of
    // this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The -1 exit is seen as status 255, the low 8 bits of the code. The _Exit(3) in the child
    // would give another code if the game returned instead.
    EXPECT_EXIT(
        {
            const GpuFeatureLevelOverride level(GpuFeatureLevel::Level_9_1);
            TestGame game;
            game.Run(nullptr);
            std::_Exit(3); // not reached
        },
        ::testing::ExitedWithCode(255), "");
}

TEST(TarnwickGameCentring, CentresWithTruncatedHalves)
{
    struct Case
    {
        RECT Desktop;
        int W, H;
        POINT Expected;
    };
    // Each position is left + width/2 - W/2 in integer halves. For the 1365 by 767 desktop: 682 -
    // 640 = 42 and 383 - 360 = 23. For the negative one: -1280 + 640 - 500 = -1140 and -100 + 400
    // - 300 = 0.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1280, 720, {320, 180}},
        {{1920, 0, 3840, 1080}, 1280, 720, {2240, 180}},
        {{1920, 1080, 3840, 2160}, 1281, 721, {1920 + 960 - 640, 1080 + 540 - 360}},
        {{0, 0, 1365, 767}, 1280, 720, {682 - 640, 383 - 360}},
        {{-1280, -100, 0, 700}, 1000, 601, {-1280 + 640 - 500, -100 + 400 - 300}},
    };
    for (const Case& c : cases)
    {
        const POINT p = TarnwickGame::CenterOnDesktop(c.Desktop, c.W, c.H);
        EXPECT_EQ(p.x, c.Expected.x) << c.Desktop.left;
        EXPECT_EQ(p.y, c.Expected.y) << c.Desktop.top;
    }
}
}

/*
 * Checks that SDL events pushed for a window made by Window::Create come out of the PeekMessageW
 * and DispatchMessageW loop as window messages at the window's procedure. RecordingProcedure
 * appends every message it receives to g_Received, and it keeps the creation parameter it sees on
 * WM_CREATE. The fixture creates a 64 x 32 window for each test and waits until the display's own
 * messages stop. Each test then pushes events, calls Pump and compares what was recorded.
 * g_Received is shared global state, so it is cleared before every recording.
 */
#include "platform/input/InputState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Filled by RecordingProcedure in arrival order and read by the fixture; Procedure takes a plain
// function, so a global carries the record out of it.
std::vector<MSG> g_Received;
// lpCreateParams of the last WM_CREATE, compared with the fixture's this.
void* g_CreateParam = nullptr;

// Records before handing over to DefWindowProcW, so default handling such as WM_CLOSE leading to
// WM_DESTROY still takes place and is recorded too.
LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_Received.push_back({hwnd, message, wParam, lParam, 0});
    // On WM_CREATE, lParam points to a CREATESTRUCTW.
    if (message == WM_CREATE)
        g_CreateParam = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class WindowPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Received.clear();
        WindowCreateDesc desc;
        desc.Title = L"Pump";
        desc.Width = 64;
        desc.Height = 32;
        desc.Procedure = &RecordingProcedure;
        desc.CreateParam = this;
        m_Hwnd = Window::Create(desc);
        ASSERT_NE(m_Hwnd, nullptr);
        // Settling comes first, and the key state is cleared only afterwards, so every test starts
        // with no key down as InputIsKeyDown sees it.
        Settle();
        InputClearKeys();
    }
    void TearDown() override { Window::Destroy(m_Hwnd); }

    // The display may still send the new window its own messages (mapping,
    // focus): take them until it has been quiet for a while.
    void Settle()
    {
        const Uint32 start = SDL_GetTicks();
        Uint32 quietSince = start;
        // Stops after 150 ms without a message, or after 3000 ms in any case; messages at 0 and 40
        // ms end the wait at about 190 ms.
        while (SDL_GetTicks() - quietSince < 150 && SDL_GetTicks() - start < 3000)
        {
            if (!Pump().empty())
                quietSince = SDL_GetTicks();
            SDL_Delay(10);
        }
        WindowFlushMessages();
    }
    // Dispatches everything queued; returns what reached the procedure.
    std::vector<MSG> Pump()
    {
        // Cleared so the result holds only this pump's messages.
        g_Received.clear();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // WM_QUIT belongs to no window, so it is recorded here to keep it in its place in the
            // order.
            if (msg.message == WM_QUIT)
                g_Received.push_back(msg);
            // Translation comes before dispatch, as in a usual message loop.
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return g_Received;
    }
    void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE)
    {
        SDL_Event event{};
        event.type = type;
        // The window id ties the event to m_Hwnd; the tests expect msg.hwnd to equal it.
        event.key.windowID = m_Hwnd->SdlId();
        // The pressed state must agree with the event type.
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    void PushWindowEvent(Uint8 kind)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = m_Hwnd->SdlId();
        event.window.event = kind;
        SDL_PushEvent(&event);
    }

    HWND m_Hwnd = nullptr;
};

// WM_CREATE is sent during Create itself: it is recorded before any Pump.
TEST_F(WindowPumpTest, CreateSendsTheCreationParameter)
{
    WindowCreateDesc desc;
    desc.Width = desc.Height = 8;
    desc.Procedure = &RecordingProcedure;
    desc.CreateParam = this;
    g_Received.clear();
    HWND hwnd = Window::Create(desc);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_FALSE(g_Received.empty());
    EXPECT_EQ(g_Received[0].message, WM_CREATE);
    EXPECT_EQ(g_CreateParam, this);
    Window::Destroy(hwnd);
}

TEST_F(WindowPumpTest, KeyEventsBecomeKeyMessagesWithVirtualKeys)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    PushKey(SDL_KEYUP, SDL_SCANCODE_F2);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    // All three events arrive in one pump, in the order they were pushed.
    const std::vector<MSG> messages = Pump();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>('W'));
    EXPECT_EQ(messages[0].lParam & KEY_LPARAM_RELEASED, 0);
    EXPECT_EQ(messages[1].message, WM_KEYUP);
    EXPECT_EQ(messages[1].wParam, static_cast<WPARAM>(VK_F2));
    EXPECT_NE(messages[1].lParam & KEY_LPARAM_RELEASED, 0) << "bit 31 on key up";
    EXPECT_NE(messages[1].lParam & KEY_LPARAM_PREVIOUS_DOWN, 0) << "bit 30 on key up";
    // Left shift reaches the procedure as VK_SHIFT, not as a left-only code.
    EXPECT_EQ(messages[2].wParam, static_cast<WPARAM>(VK_SHIFT)) << "key messages carry the generic modifier";
    for (const MSG& msg : messages)
        EXPECT_EQ(msg.hwnd, m_Hwnd);
    // The input layer saw the same events.
    EXPECT_TRUE(InputIsKeyDown('W'));
    // F2 was only released, so it is not down.
    EXPECT_FALSE(InputIsKeyDown(VK_F2));
}

// A key pressed with either Alt held says so in bit 29 (Alt+Enter).
TEST_F(WindowPumpTest, KeyMessagesTellTheAltKey)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_RALT | KMOD_LSHIFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LSHIFT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    const std::vector<MSG> messages = Pump();
    ASSERT_EQ(messages.size(), 4u);
    // Bit 29 is set for left or right Alt, even alongside Shift, but not for Shift alone or for a
    // key up without modifiers.
    const bool expected[] = {true, true, false, false};
    for (std::size_t i = 0; i < messages.size(); ++i)
    {
        EXPECT_EQ(messages[i].wParam, static_cast<WPARAM>(VK_RETURN));
        EXPECT_EQ((messages[i].lParam & KEY_LPARAM_ALT_DOWN) != 0, expected[i]) << "message " << i;
    }
}

TEST_F(WindowPumpTest, WindowEventsBecomeStateMessages)
{
    struct Case
    {
        Uint8 Event;
        std::vector<std::pair<UINT, WPARAM>> Expected;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, {{WM_SIZE, SIZE_MINIMIZED}}},
        {SDL_WINDOWEVENT_RESTORED, {{WM_SIZE, SIZE_RESTORED}}},
        {SDL_WINDOWEVENT_MAXIMIZED, {{WM_SIZE, SIZE_MAXIMIZED}}},
        {SDL_WINDOWEVENT_HIDDEN, {{WM_SHOWWINDOW, 0}}},
        {SDL_WINDOWEVENT_SHOWN, {{WM_SHOWWINDOW, 1}}},
        {SDL_WINDOWEVENT_FOCUS_LOST, {{WM_ACTIVATE, WA_INACTIVE}, {WM_KILLFOCUS, 0}}},
        {SDL_WINDOWEVENT_FOCUS_GAINED, {{WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0}}},
        // A close request goes through the default handling to WM_DESTROY.
        {SDL_WINDOWEVENT_CLOSE, {{WM_CLOSE, 0}, {WM_DESTROY, 0}}},
    };
    // One event and one pump per case, so no case's messages leak into the next.
    for (const Case& c : cases)
    {
        PushWindowEvent(c.Event);
        std::vector<std::pair<UINT, WPARAM>> got;
        for (const MSG& msg : Pump())
            got.emplace_back(msg.message, msg.wParam);
        EXPECT_EQ(got, c.Expected) << "event " << int(c.Event);
    }
    // Even after WM_DESTROY has been delivered, the handle still names a window.
    EXPECT_TRUE(Window::IsWindow(m_Hwnd)) << "closing does not destroy the window";
}

TEST_F(WindowPumpTest, PostedMessagesComeFirstAndQuitCarriesItsCode)
{
    // The key event is pushed first, yet the posted and quit messages come out before it.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PostMessageW(m_Hwnd, WM_USER, 7, 9);
    PostQuitMessage(3);
    const std::vector<MSG> messages = Pump();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_USER);
    EXPECT_EQ(messages[0].wParam, 7u);
    EXPECT_EQ(messages[1].message, WM_QUIT);
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_EQ(messages[2].message, WM_KEYDOWN);
    // PostMessageW fails for a pointer that is no window.
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(this), WM_USER, 0, 0)) << "not a window";
}

TEST_F(WindowPumpTest, UserDataAndCursorCounter)
{
    // The first set returns the previous value, 0.
    EXPECT_EQ(SetWindowLongPtrW(m_Hwnd, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrW(m_Hwnd, GWLP_USERDATA), 42);
    // ShowCursor returns the new counter, so start is the counter before this call: from 0, true
    // gives 1 and start is 0, then false gives 0, false gives -1 and true gives 0.
    const int start = ShowCursor(true) - 1;
    EXPECT_EQ(ShowCursor(false), start);
    EXPECT_EQ(ShowCursor(false), start - 1);
    EXPECT_EQ(ShowCursor(true), start);
    RECT client;
    // The client area keeps the 64 x 32 size given at creation.
    ASSERT_TRUE(GetClientRect(m_Hwnd, &client));
    EXPECT_EQ(client.right, 64);
    EXPECT_EQ(client.bottom, 32);
}
}

/*
 * Implements Windows-style message functions over SDL, with g_Posted as the single queue shared by
 * posted messages and translated SDL events. PeekMessageW refills that queue from SDL only when it
 * is empty, giving each event first to the installed observer and then to WindowTranslateEvent.
 * DispatchMessageW and SendMessageW hand a message to the window's Call. The file also keeps a
 * last-error code, a cursor show counter and per-window user data, and it converts points and
 * rectangles from the window's position and client size. Functions that reach SDL check
 * SDL_WasInit first and skip the SDL call before that subsystem is up.
 */
#include "platform/window/WindowSystem.h"

#include "platform/errors/HResult.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvents.h"

#include <SDL.h>
#include <algorithm>
#include <deque>

namespace
{
// Holds messages in arrival order; PeekMessageW may take one from the middle when its filter skips
// earlier ones.
std::deque<MSG> g_Posted;
std::uint32_t g_LastError = 0;
WindowEventObserver g_pEventObserver = nullptr;
// Starts at 0, so the cursor counts as shown until ShowCursor(false) has been called more times
// than ShowCursor(true).
int g_CursorCounter = 0;

bool InRange(UINT message, UINT filterMin, UINT filterMax)
{
    // Both bounds 0 means no filter; otherwise the range is inclusive, so 0x0100 to 0x0101 matches
    // key down and key up only.
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}
}

bool PeekMessageW(MSG* pMsg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!pMsg)
        return false;
    // Events become messages in arrival order behind what was already posted.
    SDL_Event event;
    // SDL is polled only while the queue is empty, so queued messages come before newer events.
    // Events that translate to nothing are consumed, and polling continues until one yields a
    // message or SDL has none left.
    while (g_Posted.empty() && SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event))
    {
        if (g_pEventObserver)
            g_pEventObserver(event);
        WindowTranslateEvent(event, g_Posted);
    }
    for (auto it = g_Posted.begin(); it != g_Posted.end(); ++it)
    {
        // WM_QUIT passes any window filter; a message posted with a null hwnd matches only a null
        // filter.
        const bool windowMatches = hwnd == nullptr || it->hwnd == hwnd || it->message == WM_QUIT;
        if (windowMatches && InRange(it->message, filterMin, filterMax))
        {
            *pMsg = *it;
            // Without PM_REMOVE the message stays for the next call; the erased iterator is never
            // used again because the function returns at once.
            if (removeFlags & PM_REMOVE)
                g_Posted.erase(it);
            return true;
        }
    }
    return false;
}

bool WaitMessageTimeout(std::uint32_t milliseconds)
{
    if (!g_Posted.empty())
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // SDL takes a signed int, so longer waits are clamped to 0x7FFFFFFF ms; the null event pointer
    // makes SDL wait without removing the event.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF))) == 1;
}

void WindowSetEventObserver(WindowEventObserver observer) { g_pEventObserver = observer; }

bool TranslateMessage(const MSG*) { return false; }

LRESULT DispatchMessageW(const MSG* pMsg)
{
    // Handles that Window::IsWindow rejects, including WM_QUIT's null hwnd, return 0 without any
    // call.
    if (!pMsg || !Window::IsWindow(pMsg->hwnd))
        return 0;
    return pMsg->hwnd->Call(pMsg->message, pMsg->wParam, pMsg->lParam);
}

void PostQuitMessage(int exitCode)
{
    MSG msg;
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(exitCode);
    // The time comes from SDL_GetTicks only once the timer subsystem is up, and is 0 otherwise.
    msg.time = SDL_WasInit(SDL_INIT_TIMER) ? SDL_GetTicks() : 0;
    g_Posted.push_back(msg);
}

bool PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null hwnd is accepted and queued for no window; an unknown non-null handle sets the last
    // error and queues nothing. Posted messages keep time 0.
    if (hwnd && !Window::IsWindow(hwnd))
    {
        g_LastError = ERROR_INVALID_WINDOW_HANDLE;
        return false;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    g_Posted.push_back(msg);
    return true;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Window::IsWindow(hwnd))
        return 0;
    return hwnd->Call(message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    // Only WM_CLOSE has a default, forwarded as WM_DESTROY through the window's own procedure;
    // every other message returns 0.
    if (message == WM_CLOSE && Window::IsWindow(hwnd))
        return hwnd->Call(WM_DESTROY, 0, 0);
    return 0;
}

LPARAM SetWindowLongPtrW(HWND hwnd, int index, LPARAM value)
{
    // Only GWLP_USERDATA is stored; any other index or an unknown window returns 0 and changes
    // nothing.
    if (!Window::IsWindow(hwnd) || index != GWLP_USERDATA)
        return 0;
    const LPARAM previous = hwnd->GetUserData();
    hwnd->SetUserData(value);
    return previous;
}

LPARAM GetWindowLongPtrW(HWND hwnd, int index)
{
    if (!Window::IsWindow(hwnd) || index != GWLP_USERDATA)
        return 0;
    return hwnd->GetUserData();
}

std::uint32_t GetLastError() { return g_LastError; }
void SetLastError(std::uint32_t code) { g_LastError = code; }

int ShowCursor(bool show)
{
    // The counter moves even before video is initialised, so hide, hide, show leaves -1 and the
    // cursor hidden once SDL applies it.
    g_CursorCounter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(g_CursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_CursorCounter;
}

bool SetCursorPos(int x, int y)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // Warping is relative to a window: use the one under the point.
    if (HWND hwnd = Window::First())
    {
        // SDL_WarpMouseInWindow takes window coordinates, so the screen point is first made
        // relative to Window::First() by subtracting its position.
        POINT point{x, y};
        ScreenToClient(hwnd, &point);
        SDL_WarpMouseInWindow(static_cast<SDL_Window*>(hwnd->SdlWindow()), point.x, point.y);
        return true;
    }
    // With no window, the global warp is used; SDL returns 0 on success.
    return SDL_WarpMouseGlobal(x, y) == 0;
}

bool GetCursorPos(POINT* pPoint)
{
    if (!pPoint || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    int x = 0;
    int y = 0;
    // SDL_GetGlobalMouseState reports the position relative to the desktop, not to any window.
    SDL_GetGlobalMouseState(&x, &y);
    *pPoint = {x, y};
    return true;
}

bool ClientToScreen(HWND hwnd, POINT* pPoint)
{
    if (!Window::IsWindow(hwnd) || !pPoint)
        return false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Client and screen points differ only by the window position: a window at (100, 50) maps
    // client (10, 10) to (110, 60), and ScreenToClient undoes this.
    hwnd->GetPosition(&x, &y);
    pPoint->x += x;
    pPoint->y += y;
    return true;
}

bool ScreenToClient(HWND hwnd, POINT* pPoint)
{
    if (!Window::IsWindow(hwnd) || !pPoint)
        return false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    hwnd->GetPosition(&x, &y);
    pPoint->x -= x;
    pPoint->y -= y;
    return true;
}

bool GetClientRect(HWND hwnd, RECT* pRect)
{
    if (!Window::IsWindow(hwnd) || !pRect)
        return false;
    std::int32_t w = 0;
    std::int32_t h = 0;
    hwnd->GetClientSize(&w, &h);
    *pRect = {0, 0, w, h};
    return true;
}

bool GetWindowRect(HWND hwnd, RECT* pRect)
{
    if (!Window::IsWindow(hwnd) || !pRect)
        return false;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    hwnd->GetPosition(&x, &y);
    // Built from position plus client size, so the window rectangle is the client rectangle moved
    // to the window's position.
    hwnd->GetClientSize(&w, &h);
    *pRect = {x, y, x + w, y + h};
    return true;
}

bool AdjustWindowRect(RECT* pRect, std::uint32_t, bool) { return pRect != nullptr; }

void WindowFlushMessages()
{
    g_Posted.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        // Pumping first moves events still waiting in the system into SDL's queue, so the flush
        // drops them too.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

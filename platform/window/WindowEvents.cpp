/*
 * Turns each SDL event into zero or more Windows-style MSG records appended to the caller's deque,
 * and maps SDL scancodes to the virtual-key codes that key messages carry. WindowTranslateEvent is
 * the entry point. When the input header is present, it first passes the event to
 * InputProcessEvent, then switches on the event type and builds each message through Append.
 * Window events are dropped unless Window::FromSdlId knows the window, while key and mouse events
 * go through Target, which falls back to Window::First(). Key codes come from the input layer's
 * mapping when that header exists, and otherwise from FallbackVirtualKey's fixed table.
 */
#include "platform/window/WindowEvents.h"

#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

#include <SDL.h>

#if __has_include("platform/input/InputState.h")
#include "platform/input/InputState.h"
// Defined only when the input header exists; it switches both WindowVirtualKey and
// WindowTranslateEvent over to the input layer.
#define TARNWICK_HAS_INPUT_LAYER 1
#endif

namespace
{
#ifndef TARNWICK_HAS_INPUT_LAYER
// Stand-in until the input layer exists: the keys the engine names.
int FallbackVirtualKey(int scancode)
{
    // Letters and digits map to their uppercase ASCII character by offset, so SDL_SCANCODE_A + 2
    // gives 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    // SDL places the 0 scancode after 9 rather than before 1, so it needs its own check outside
    // the 1 to 9 range.
    if (scancode == SDL_SCANCODE_0)
        return '0';
    // F1 through F12 map by offset to 0x70 through 0x7B, so F5 gives 0x74.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 0x70 + (scancode - SDL_SCANCODE_F1);
    switch (scancode)
    {
    case SDL_SCANCODE_RETURN: return 0x0D;
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_LEFT: return 0x25;
    case SDL_SCANCODE_UP: return 0x26;
    case SDL_SCANCODE_RIGHT: return 0x27;
    case SDL_SCANCODE_DOWN: return 0x28;
    // Left and right variants of each modifier fold into one shared code.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 0x11;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 0x12;
    // Any other key yields 0, and WindowTranslateEvent then emits no key message for it.
    default: return 0;
    }
}
#endif

// Builds the MK_ bit set for a mouse message from an SDL button mask plus the modifier state SDL
// reports at call time rather than at the event's time; left button with Shift held gives 0x0005.
WPARAM MouseKeyState(Uint32 buttons)
{
    WPARAM state = 0;
    if (buttons & SDL_BUTTON_LMASK)
        state |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        state |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        state |= MK_MBUTTON;
    if (buttons & SDL_BUTTON_X1MASK)
        state |= MK_XBUTTON1;
    if (buttons & SDL_BUTTON_X2MASK)
        state |= MK_XBUTTON2;
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        state |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        state |= MK_CONTROL;
    return state;
}

// Fills each MSG field from the arguments and pushes it at the back, so messages keep the order in
// which they were appended.
void Append(std::deque<MSG>& out, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Uint32 timestamp)
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timestamp;
    out.push_back(msg);
}

// Key and mouse events whose window id is not known are sent to Window::First() instead of being
// dropped.
HWND Target(Uint32 windowId)
{
    HWND hwnd = Window::FromSdlId(windowId);
    return hwnd ? hwnd : Window::First();
}
}

int WindowVirtualKey(int sdlScancode)
{
#ifdef TARNWICK_HAS_INPUT_LAYER
    // With the input layer present, the scancode is mapped in two steps through that layer's
    // functions.
    return GenericVirtualKey(VirtualKeyFromScancode(sdlScancode));
#else
    return FallbackVirtualKey(sdlScancode);
#endif
}

void WindowTranslateEvent(const SDL_Event& event, std::deque<MSG>& out)
{
#ifdef TARNWICK_HAS_INPUT_LAYER
    // Runs before the switch, so the input layer sees every event, including those that produce no
    // message.
    InputProcessEvent(event);
#endif
    switch (event.type)
    {
    // WM_QUIT carries a null hwnd and wParam 0; PeekMessageW lets it through any window filter.
    case SDL_QUIT:
    {
        MSG msg;
        msg.message = WM_QUIT;
        msg.time = event.quit.timestamp;
        out.push_back(msg);
        break;
    }
    case SDL_WINDOWEVENT:
    {
        // Unlike key and mouse events, window events for an unknown window are ignored rather than
        // redirected.
        HWND hwnd = Window::FromSdlId(event.window.windowID);
        if (!hwnd)
            break;
        const Uint32 time = event.window.timestamp;
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE: Append(out, hwnd, WM_CLOSE, 0, 0, time); break;
        // Minimise sends WM_SIZE with lParam 0, whereas restore and maximise report the client
        // size.
        case SDL_WINDOWEVENT_MINIMIZED: Append(out, hwnd, WM_SIZE, SIZE_MINIMIZED, 0, time); break;
        case SDL_WINDOWEVENT_HIDDEN: Append(out, hwnd, WM_SHOWWINDOW, 0, 0, time); break;
        case SDL_WINDOWEVENT_SHOWN: Append(out, hwnd, WM_SHOWWINDOW, 1, 0, time); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        {
            // The size is read from the window at translation time; 1920 by 1080 packs to
            // 0x04380780.
            std::int32_t w = 0;
            std::int32_t h = 0;
            hwnd->GetClientSize(&w, &h);
            const WPARAM kind = event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED;
            Append(out, hwnd, WM_SIZE, kind, MAKELPARAM(w, h), time);
            break;
        }
        // Each focus change yields two messages, WM_ACTIVATE first and then the focus message.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Append(out, hwnd, WM_ACTIVATE, WA_ACTIVE, 0, time);
            Append(out, hwnd, WM_SETFOCUS, 0, 0, time);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Append(out, hwnd, WM_ACTIVATE, WA_INACTIVE, 0, time);
            Append(out, hwnd, WM_KILLFOCUS, 0, 0, time);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // data1 and data2 hold the new x and y; a negative position survives as a 16-bit
            // two's-complement value that GET_X_LPARAM reads back signed.
            Append(out, hwnd, WM_MOVE, 0, MAKELPARAM(event.window.data1, event.window.data2), time);
            break;
        default: break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // Keys without a virtual-key code produce no message at all.
        const int virtualKey = WindowVirtualKey(event.key.keysym.scancode);
        if (virtualKey == 0)
            break;
        const bool down = event.type == SDL_KEYDOWN;
        // Repeat count 1 goes in the low word and the scancode's low byte in bits 16-23, so
        // scancode 0x2C gives 0x002C0001.
        LPARAM lParam = 1 | (static_cast<LPARAM>(event.key.keysym.scancode & 0xFF) << 16);
        // Key up sets both previous-down and released; a first key down sets neither, and an
        // auto-repeat sets only previous-down.
        if (!down)
            lParam |= KEY_LPARAM_PREVIOUS_DOWN | KEY_LPARAM_RELEASED;
        else if (event.key.repeat)
            lParam |= KEY_LPARAM_PREVIOUS_DOWN;
        if (event.key.keysym.mod & KMOD_ALT)
            lParam |= KEY_LPARAM_ALT_DOWN;
        // Alt held only sets bit 29; the message stays WM_KEYDOWN or WM_KEYUP.
        Append(out, Target(event.key.windowID), down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey), lParam,
               event.key.timestamp);
        break;
    }
    case SDL_MOUSEMOTION:
        // The motion event's own button mask supplies the MK_ button bits.
        Append(out, Target(event.motion.windowID), WM_MOUSEMOVE, MouseKeyState(event.motion.state),
               MAKELPARAM(event.motion.x, event.motion.y), event.motion.timestamp);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        WPARAM extra = 0;
        switch (event.button.button)
        {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        // Both X buttons share one message pair; the high word of wParam (1 or 2) says which,
        // above the MK_ bits.
        case SDL_BUTTON_X1:
            message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            extra = WPARAM(1) << 16;
            break;
        case SDL_BUTTON_X2:
            message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            extra = WPARAM(2) << 16;
            break;
        default: break;
        }
        // Buttons other than the five named produce no message; the MK_ bits come from SDL's
        // current mouse state rather than from the event.
        if (message)
            Append(out, Target(event.button.windowID), message,
                   MouseKeyState(SDL_GetMouseState(nullptr, nullptr)) | extra,
                   MAKELPARAM(event.button.x, event.button.y), event.button.timestamp);
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        // Each wheel step counts 120; a y of -1 gives -120, which becomes 0xFF88 in wParam's high
        // word after the 16-bit cast. lParam carries no position.
        const int delta = event.wheel.y * 120;
        Append(out, Target(event.wheel.windowID), WM_MOUSEWHEEL,
               static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16, 0, event.wheel.timestamp);
        break;
    }
    default: break;
    }
}

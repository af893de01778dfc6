/*
 * Keeps a process-wide table of virtual-key states, tap flags and the cursor position, filled from
 * SDL events. InputProcessEvent hands each event to the gamepad layer first. It then maps key
 * scancodes and mouse buttons to virtual-key codes and passes them to SetKey, which also maintains
 * the generic Shift, Control and Alt entries and records taps. InputGetKeyboardState merges the
 * taps into its copy and then clears them, so each tap is seen by one call only, while
 * InputIsKeyDown reads the held state alone. Setting the cursor updates the stored position and,
 * when the window has focus, the real pointer.
 */
#include "platform/input/InputState.h"

#include "platform/input/Gamepad.h"
#include "platform/input/VirtualKeys.h"

#include <SDL.h>
#include <array>

namespace
{
struct State
{
    // Each entry is 0 or Down, indexed by virtual-key code 1..InputKeyCount-1; index 0 stays
    // unused.
    std::array<std::uint8_t, InputKeyCount> keys{};
    // Went down since the last InputGetKeyboardState: a tap that came and
    // went between two samples still reads as down once.
    std::array<bool, InputKeyCount> tapped{};
    int cursorX = 0;
    int cursorY = 0;
    // Only InputSetCursorPos reads it; it is null until InputSetWindow is called.
    SDL_Window* pWindow = nullptr;
};

State& Input()
{
    static State state;
    return state;
}

// The high bit, the value a down key has in the copied array.
constexpr std::uint8_t Down = 0x80;

void SetKey(int virtualKey, bool down)
{
    // Code 0, which unmapped scancodes and mouse buttons produce, is dropped here together with
    // out-of-range codes.
    if (virtualKey <= 0 || virtualKey >= InputKeyCount)
        return;
    auto& keys = Input().keys;
    keys[virtualKey] = down ? Down : 0;
    const int generic = GenericVirtualKey(virtualKey);
    if (down)
    {
        // A key going down marks both its sided code and its generic one, so a short Shift tap
        // also makes VK_SHIFT read as down; for any other key the two indices are the same.
        Input().tapped[virtualKey] = true;
        Input().tapped[generic] = true;
    }
    // Keep the generic modifier in step with its two sides.
    if (generic != virtualKey)
    {
        // The right-hand code is taken as left + 1. With left Shift released while right Shift is
        // held, keys[VK_SHIFT] = (0 | 0x80) & 0x80 = 0x80, so Shift still reads as down.
        const int left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        keys[generic] = (keys[left] | keys[left + 1]) & Down;
    }
}

int MouseButtonKey(int sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    case SDL_BUTTON_X1: return VK_XBUTTON1;
    case SDL_BUTTON_X2: return VK_XBUTTON2;
    // Other SDL buttons give 0, which SetKey ignores.
    default: return 0;
    }
}
}

int VirtualKeyFromScancode(int sdlScancode)
{
    // These ranges rely on SDL numbering the scancodes consecutively; the virtual codes for
    // letters and digits are their uppercase ASCII characters.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
        return 'A' + (sdlScancode - SDL_SCANCODE_A);
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
        return '1' + (sdlScancode - SDL_SCANCODE_1);
    // F1..F12 and F13..F24 are separate ranges because SDL's scancodes jump between F12 and F13.
    if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F12)
        return VK_F1 + (sdlScancode - SDL_SCANCODE_F1);
    if (sdlScancode >= SDL_SCANCODE_F13 && sdlScancode <= SDL_SCANCODE_F24)
        return VK_F13 + (sdlScancode - SDL_SCANCODE_F13);
    if (sdlScancode >= SDL_SCANCODE_KP_1 && sdlScancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD1 + (sdlScancode - SDL_SCANCODE_KP_1);
    switch (sdlScancode)
    {
    // SDL puts 0 after 9, while the virtual code follows ASCII with '0' before '1', so 0 cannot
    // share the 1..9 range.
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    // Two scancodes can give one code: both backslash keys map to VK_OEM_5, and both Enter keys
    // (main and keypad) map to VK_RETURN.
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    default: return 0;
    }
}

int GenericVirtualKey(int virtualKey)
{
    switch (virtualKey)
    {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return virtualKey;
    }
}

void InputProcessEvent(const SDL_Event& event)
{
    // The gamepad layer sees every event first, so controller button taps are recorded even though
    // this switch ignores them.
    GamepadProcessEvent(event);
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: SetKey(VirtualKeyFromScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        SetKey(MouseButtonKey(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        // Button events also carry a position, so a click moves the stored cursor without a motion
        // event.
        Input().cursorX = event.button.x;
        Input().cursorY = event.button.y;
        break;
    case SDL_MOUSEMOTION:
        Input().cursorX = event.motion.x;
        Input().cursorY = event.motion.y;
        break;
    default: break;
    }
}

bool InputGetKeyboardState(std::uint8_t* pState)
{
    // A null pointer fails without clearing the taps, so they wait for the next successful call.
    if (!pState)
        return false;
    State& input = Input();
    // pState must hold InputKeyCount bytes. A tapped key reads Down even if keys now says it is
    // up.
    for (int i = 0; i < InputKeyCount; ++i)
        pState[i] = input.tapped[i] ? Down : input.keys[i];
    input.tapped.fill(false);
    return true;
}

bool InputIsKeyDown(int virtualKey)
{
    // Held state only: taps do not count here and are not cleared.
    return virtualKey > 0 && virtualKey < InputKeyCount && (Input().keys[virtualKey] & Down) != 0;
}

// Goes through SetKey, so a direct down also records a tap and updates the generic modifier.
void InputSetKeyDown(int virtualKey, bool down) { SetKey(virtualKey, down); }

void InputClearKeys()
{
    // Drops pending taps too, so the next InputGetKeyboardState reads every key as up.
    Input().keys.fill(0);
    Input().tapped.fill(false);
}

bool InputGetCursorPos(int* pX, int* pY)
{
    if (!pX || !pY)
        return false;
    *pX = Input().cursorX;
    *pY = Input().cursorY;
    return true;
}

void InputSetCursorPos(int x, int y)
{
    Input().cursorX = x;
    Input().cursorY = y;
    SDL_Window* pWindow = Input().pWindow;
    // SDL_WasInit is checked first so that a program without video never asks SDL for keyboard
    // focus.
    if (pWindow && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetKeyboardFocus() == pWindow)
        SDL_WarpMouseInWindow(pWindow, x, y);
}

void InputSetWindow(SDL_Window* pWindow) { Input().pWindow = pWindow; }

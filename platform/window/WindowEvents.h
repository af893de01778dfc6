#pragma once
#include "platform/window/WindowTypes.h"

#include <deque>

union SDL_Event;

// Hands an SDL event to the input layer, then appends the messages it stands
// for (none for most events):
//   window close -> WM_CLOSE; SDL_QUIT -> WM_QUIT
//   minimised/restored/maximised -> WM_SIZE SIZE_MINIMIZED/SIZE_RESTORED/SIZE_MAXIMIZED
//   hidden/shown -> WM_SHOWWINDOW FALSE/TRUE
//   focus gained/lost -> WM_ACTIVATE WA_ACTIVE/WA_INACTIVE, then WM_SETFOCUS/WM_KILLFOCUS
//   key down/up -> WM_KEYDOWN/WM_KEYUP, wParam the virtual-key code, lParam
//     repeat count 1, scan code in bits 16-23, bit 29 Alt held, bit 30
//     previous state, bit 31 up
//   mouse motion/buttons/wheel -> WM_MOUSEMOVE, WM_xBUTTONDOWN/UP, WM_MOUSEWHEEL
void WindowTranslateEvent(const SDL_Event& event, std::deque<MSG>& out);

// The virtual-key code a key message carries for an SDL scancode (generic
// VK_SHIFT/VK_CONTROL/VK_MENU for the modifiers); 0 for keys without one.
int WindowVirtualKey(int sdlScancode);

// An editing host's UI library sees every SDL event the pump takes, before
// it becomes messages (null: none). Only platform code installs one.
using WindowEventObserver = void (*)(const SDL_Event& event);
void WindowSetEventObserver(WindowEventObserver observer);

#pragma once
#include <cstdint>

// The process-wide keyboard, mouse-button and cursor state, indexed by
// Windows virtual-key codes (platform/input/VirtualKeys.h). The window's
// message pump feeds every SDL event to InputProcessEvent; this array, not
// SDL's own keyboard state, is the truth, because SDL's state never sees
// events that tests push into the queue.

union SDL_Event;
struct SDL_Window;

constexpr int InputKeyCount = 256;

// The virtual-key code of an SDL scancode; 0 for keys without one. Shift,
// Control and Alt come back sided (VK_LSHIFT .. VK_RMENU).
int VirtualKeyFromScancode(int sdlScancode);
// VK_LSHIFT/VK_RSHIFT -> VK_SHIFT, the controls -> VK_CONTROL, the Alts ->
// VK_MENU (what Win32 key messages carry); other codes unchanged.
int GenericVirtualKey(int virtualKey);

// Keys and mouse buttons go down and up, the cursor follows mouse motion and
// button events (client pixels). Other events are ignored.
void InputProcessEvent(const SDL_Event& event);

// Copies the 256 bytes: 0x80 while a key or button is down, 0 otherwise.
// Generic modifiers (VK_SHIFT, VK_CONTROL, VK_MENU) are down while either
// side is. A key that went down since the previous call reads as down even
// when it is up again, so a tap shorter than a frame is seen once; the call
// then forgets those taps.
bool InputGetKeyboardState(std::uint8_t* pState);
bool InputIsKeyDown(int virtualKey);
// Direct writes, for tools and tests that bypass the event queue.
void InputSetKeyDown(int virtualKey, bool down);
void InputClearKeys();

// The cursor in client pixels of the window (last position SDL reported).
bool InputGetCursorPos(int* pX, int* pY);
// Moves the cursor to a client position: our state at once, the real pointer
// only while the window set with InputSetWindow has the keyboard focus (a
// game in the background never takes the pointer from what the user does).
// The motion event the window system sends for the move then finds the
// cursor where it already is: no movement.
void InputSetCursorPos(int x, int y);
// The game's window; null (the default) moves no real pointer.
void InputSetWindow(SDL_Window* pWindow);

#pragma once
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>

// The message functions the engine's window code calls, over SDL's events.
// The pump: PeekMessageW first returns messages posted with PostMessageW /
// PostQuitMessage, then takes one SDL event, hands it to the input layer,
// and turns it into zero or more messages (see WindowEvents.cpp).

bool PeekMessageW(MSG* pMsg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Sleeps until a message or an event is there, or the time is up; true when
// one is there (nothing is taken from the queue).
bool WaitMessageTimeout(std::uint32_t milliseconds);
bool TranslateMessage(const MSG* pMsg);
LRESULT DispatchMessageW(const MSG* pMsg);
void PostQuitMessage(int exitCode);
bool PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling: WM_CLOSE sends WM_DESTROY (the SDL window itself stays
// until Window::Destroy, so a frame after the close can still present).
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int GWLP_USERDATA = -21;
LPARAM SetWindowLongPtrW(HWND hwnd, int index, LPARAM value);
LPARAM GetWindowLongPtrW(HWND hwnd, int index);

std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

// Cursor: a show counter (shown while >= 0) and positions in screen pixels.
int ShowCursor(bool show);
bool SetCursorPos(int x, int y);
bool GetCursorPos(POINT* pPoint);
bool ClientToScreen(HWND hwnd, POINT* pPoint);
bool ScreenToClient(HWND hwnd, POINT* pPoint);
bool GetClientRect(HWND hwnd, RECT* pRect);
bool GetWindowRect(HWND hwnd, RECT* pRect);

// Outer size for a wanted client size: our windows have no frame of their
// own to add, so the rectangle is kept.
bool AdjustWindowRect(RECT* pRect, std::uint32_t style, bool hasMenu);

// Tests: drop every posted message and pending SDL event.
void WindowFlushMessages();

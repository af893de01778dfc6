/*
 * Defines message numbers, parameter flags and 16-bit packing helpers as constexpr values, shared
 * by the event translation and the message functions. The key-lParam bits and MAKELPARAM are what
 * WindowTranslateEvent builds, and GET_X_LPARAM and GET_Y_LPARAM read packed coordinates back.
 */
#pragma once
#include "platform/window/WindowTypes.h"

// Message numbers and parameter values with their Windows values.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_USER = 0x0400;

// WM_SIZE wParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_ACTIVATE wParam (low word).
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// Mouse-message wParam key state.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;

// Flags for PeekMessageW's last argument; only the PM_REMOVE bit is tested.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Key-message lParam: repeat count 1, bit 29 Alt held (the context code),
// bit 30 previous state, bit 31 transition.
constexpr LPARAM KEY_LPARAM_ALT_DOWN = LPARAM(1) << 29;
constexpr LPARAM KEY_LPARAM_PREVIOUS_DOWN = LPARAM(1) << 30;
// The shift is done on an unsigned 32-bit value, so bit 31 is set without shifting a signed 1 into
// the sign bit. With a 64-bit LPARAM the result is 0x80000000 and positive.
constexpr LPARAM KEY_LPARAM_RELEASED = static_cast<LPARAM>(std::uint32_t(1) << 31);

// The int16 cast restores the sign, so a low word of 0xFFFE reads as -2.
constexpr std::int32_t GET_X_LPARAM(LPARAM l) { return static_cast<std::int16_t>(l & 0xFFFF); }
constexpr std::int32_t GET_Y_LPARAM(LPARAM l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }
// Each half is masked to 16 bits before packing: MAKELPARAM(-2, 3) is 0x0003FFFE, and values wider
// than 16 bits lose their high bits.
constexpr LPARAM MAKELPARAM(std::int32_t lo, std::int32_t hi)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(lo) & 0xFFFFu) |
                               ((static_cast<std::uint32_t>(hi) & 0xFFFFu) << 16));
}

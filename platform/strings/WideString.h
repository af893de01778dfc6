#pragma once
#include <string>
#include <string_view>

// The engine's byte rule between narrow and wide strings: a byte widens as a
// signed 8-bit value (0x80..0xFF become U+FF80..U+FFFF) and narrows by keeping
// the low byte, so a read followed by a write gives back the same bytes.
std::wstring WidenBytes(std::string_view text);
std::string NarrowBytes(std::wstring_view text);

// The characters a text read from data stands for, for showing it: its
// units are bytes by the byte rule above and decode as UTF-8. A byte that
// starts no valid sequence stands for itself as Latin-1 (text written by
// older tools); units that are no bytes (text set by code) are kept.
std::wstring DecodeUtf8Bytes(std::wstring_view text);

// A text as a log line or a message box shows it: decoded as above, with
// every character that could drive a terminal or reorder what is shown
// written as a visible escape: C0 controls but the line break and the tab
// (messages lay themselves out with those), DEL and C1 controls as \x1b,
// the bidirectional overrides and isolates (U+202A..U+202E, U+2066..U+2069)
// as \u202e. Every other character, ordinary non-ASCII too, stays.
std::wstring VisibleText(std::wstring_view text);

// UTF-8 conversion, for text handed to libraries that speak UTF-8 (window
// titles, message boxes, technique names).
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

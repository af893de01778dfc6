/*
 * Converts text between narrow bytes and wide units, decodes wide text that carries bytes as
 * UTF-8, turns hidden characters into visible escapes, and converts real UTF-8 in both directions.
 * WidenBytes and NarrowBytes map one byte to one unit and back. DecodeUtf8Bytes reads each unit
 * through ByteOf, so widened bytes and ASCII take part in decoding while units that are no byte
 * pass through untouched. VisibleText runs that decoder first and then escapes. ToUtf8 and
 * FromUtf8 handle one unit per code point and put U+FFFD where a value cannot be encoded or
 * decoded.
 */
#include "platform/strings/WideString.h"

#include <cstdint>

std::wstring WidenBytes(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    // The casts sign-extend each byte: 0xE9 is int8 -23, stays -23 as int16, becomes uint16 0xFFE9
    // and so U+FFE9, while 0x41 stays U+0041.
    for (char c : text)
        out.push_back(
            static_cast<wchar_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(c)))));
    return out;
}

std::string NarrowBytes(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    // Keeping the low byte undoes WidenBytes (U+FFE9 gives 0xE9); other units above 0xFF lose
    // their high bits, so only widened text comes back unchanged.
    for (wchar_t c : text)
        out.push_back(static_cast<char>(static_cast<std::uint32_t>(c) & 0xFFu));
    return out;
}

namespace
{
// The byte a unit holds by the byte rule, or -1 for a unit that is none.
int ByteOf(wchar_t unit)
{
    const auto value = static_cast<std::uint32_t>(unit);
    if (value < 0x80)
        return static_cast<int>(value);
    // Widened bytes 0x80..0xFF sit at U+FF80..U+FFFF, so a unit in U+0080..U+FF7F or above U+FFFF
    // came from no byte.
    if (value >= 0xFF80 && value <= 0xFFFF)
        return static_cast<int>(value & 0xFF);
    return -1;
}

bool IsContinuation(int byte) { return byte >= 0x80 && byte <= 0xBF; }
}

std::wstring DecodeUtf8Bytes(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const int lead = ByteOf(text[i]);
        // Units that are no byte are kept as they are, and ASCII bytes stand for themselves.
        if (lead < 0 || lead < 0x80)
        {
            out.push_back(lead < 0 ? text[i] : static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        // The sequence's length and the range its second byte must lie in:
        // no overlong forms, no surrogates, nothing past U+10FFFF.
        std::size_t length = 0;
        int low = 0x80;
        int high = 0xBF;
        // Leads 0x80..0xC1 and 0xF5..0xFF leave length at 0, which sends them to the Latin-1
        // branch below.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // After 0xE0 the second byte must be at least 0xA0 (no overlong forms); after 0xED it
            // must be at most 0x9F (no surrogates).
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            // After 0xF0 the second byte must be at least 0x90 (no overlong forms); after 0xF4 it
            // must be at most 0x8F (nothing past U+10FFFF).
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // A sequence cut off by the end of the text counts as invalid.
        bool valid = length > 0 && i + length <= text.size();
        std::uint32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; valid && k < length; ++k)
        {
            const int byte = ByteOf(text[i + k]);
            valid = k == 1 ? byte >= low && byte <= high : IsContinuation(byte);
            // Example: bytes C3 A9, widened to U+FFC3 U+FFA9, give lead 0xC3 and code 0x03, then
            // (0x03 << 6) | 0x29 = 0xE9, which is é.
            code = (code << 6) | static_cast<std::uint32_t>(byte & 0x3F);
        }
        if (!valid)
        {
            // Only the lead is consumed, shown as Latin-1; the units after it are then read again,
            // each as a lead of its own.
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(code));
        i += length;
    }
    return out;
}

namespace
{
bool IsHidden(std::uint32_t c)
{
    if (c == '\n' || c == '\t')
        return false;
    // C0 controls other than line break and tab, DEL with the C1 controls, and the bidirectional
    // overrides and isolates.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
}

std::wstring VisibleText(std::wstring_view text)
{
    const std::wstring decoded = DecodeUtf8Bytes(text);
    std::wstring out;
    out.reserve(decoded.size());
    static constexpr wchar_t Digits[] = L"0123456789abcdef";
    for (const wchar_t unit : decoded)
    {
        const auto c = static_cast<std::uint32_t>(unit);
        if (!IsHidden(c))
        {
            out.push_back(unit);
            continue;
        }
        const bool wide = c > 0xFF;
        out += wide ? L"\\u" : L"\\x";
        for (int shift = wide ? 12 : 4; shift >= 0; shift -= 4)
            out.push_back(Digits[(c >> shift) & 0xF]);
    }
    return out;
}

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text)
    {
        auto c = static_cast<std::uint32_t>(wc);
        // Each unit is encoded on its own, so any surrogate unit, paired or not, becomes U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800)
        {
            // Example: U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring FromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        std::uint32_t c = 0xFFFD;
        std::size_t length = 1;
        // The length is chosen by the lead's top bits; a continuation byte or a byte from 0xF8 up
        // leaves length 0.
        if (b < 0x80)
            c = b;
        else if ((b >> 5) == 0x6)
            length = 2, c = b & 0x1F;
        else if ((b >> 4) == 0xE)
            length = 3, c = b & 0x0F;
        else if ((b >> 3) == 0x1E)
            length = 4, c = b & 0x07;
        else
            length = 0;
        // A bad lead, or a sequence cut off at the end, gives one U+FFFD for each byte.
        if (length == 0 || i + length > text.size())
        {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(static_cast<wchar_t>(valid ? c : 0xFFFD));
        // When a continuation byte is bad only the lead is skipped, so the next byte is tried as a
        // lead.
        i += valid ? length : 1;
    }
    return out;
}

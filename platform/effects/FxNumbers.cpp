/*
 * Parses HLSL numeric literal text into a double, clamps doubles read from a file into 32-bit
 * integers, and lowers ASCII text for case-insensitive comparisons.
 */
#include "platform/effects/FxNumbers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

std::string FxLower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::optional<double> FxParseNumber(std::string_view text)
{
    std::string s(text);
    // Hex literals are read as unsigned integers after dropping u and l suffixes: 0x10u gives 16.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    {
        while (!s.empty() && (s.back() == 'u' || s.back() == 'U' || s.back() == 'l' || s.back() == 'L'))
            s.pop_back();
        char* end = nullptr;
        unsigned long long v = std::strtoull(s.c_str() + 2, &end, 16);
        if (end == s.c_str() + 2 || *end != 0)
            return std::nullopt;
        return static_cast<double>(v);
    }
    // With its suffixes stripped, strtod must consume all the rest: 1.5f gives 1.5, while 1.5x
    // gives nothing.
    while (!s.empty() && std::strchr("fFhHuUlL", s.back()) != nullptr)
        s.pop_back();
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != 0)
        return std::nullopt;
    return v;
}

std::uint32_t FxClampU32(double v)
{
    // Written as !(v > 0) so that NaN gives 0 along with negatives.
    if (!(v > 0))
        return 0;
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

std::int32_t FxClampI32(double v)
{
    // NaN is the only value unequal to itself and gives 0; anything at or below the bottom gives
    // the minimum.
    if (!(v > -2147483648.0))
        return v != v ? 0 : -2147483647 - 1;
    return v >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(v);
}

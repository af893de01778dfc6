#pragma once
// Numbers as effect files write them: HLSL literals with their suffixes, and
// the clamped conversions every number from a file goes through.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "1.5f", "0x10u", "3": the value; nothing for text that is no number.
std::optional<double> FxParseNumber(std::string_view text);
// Numbers from the file are untrusted: clamped before converting (NaN is 0).
std::uint32_t FxClampU32(double v);
std::int32_t FxClampI32(double v);
// ASCII lower case.
std::string FxLower(std::string_view s);

#pragma once
#include "platform/math/XMath.h"

#include <cstdint>

// One character of a bitmap font: its glyph rectangle on the page and how
// it moves the pen. All zero (and invalid) for a character the file lacks.
struct FontMetric
{
    bool IsValid = false;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::int16_t OffsetX = 0;
    std::int16_t OffsetY = 0;
    std::int16_t AdvanceX = 0;
    std::uint8_t Page = 0;
    // The page's colour component holding the glyph: 0 red, 1 green, 2 blue, 3 alpha.
    std::uint8_t Channel = 0;
    // The glyph's top-left corner as a fraction of the page size.
    XMFLOAT2 TexCoord;
};

#pragma once
#include "platform/math/XMath.h"

#include <cstdint>

// One character as the text effect reads it: 48 bytes, no padding.
struct TextVertex
{
    // The page's colour component holding the glyph: 0 red .. 3 alpha.
    std::uint32_t ChannelId = 0;
    XMFLOAT3 Position; // top-left of the glyph in pixels; z 0.1
    XMFLOAT4 Color;
    XMFLOAT2 TexCoord;           // top-left of the glyph as a fraction of the page
    XMFLOAT2 CharacterDimension; // glyph size in texels
};

static_assert(sizeof(TextVertex) == 48, "the text effect's input layout is 48 bytes");

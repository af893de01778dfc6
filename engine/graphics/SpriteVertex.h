#pragma once
#include "platform/math/XMath.h"

#include <cstdint>

// One queued sprite as the sprite effect reads it: 52 bytes, no padding.
struct SpriteVertex
{
    std::uint32_t TextureId = 0;
    // x, y in pixels (top-left origin, y down), depth 0..1, rotation (radians).
    XMFLOAT4 TransformData{};
    // Pivot x, pivot y (fractions of the texture size), scale x, scale y.
    XMFLOAT4 TransformData2{};
    XMFLOAT4 Color{};
};

static_assert(sizeof(SpriteVertex) == 52, "the sprite effect's input layout is 52 bytes");

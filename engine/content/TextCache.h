#pragma once
#include "platform/math/XMath.h"

#include <string>

// One text queued with a font for this frame's text draw.
struct TextCache
{
    std::wstring Text;
    XMFLOAT2 Position; // pixels, top-left origin, y down
    XMFLOAT4 Color;
};

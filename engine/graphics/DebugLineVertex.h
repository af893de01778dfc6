#pragma once
#include "platform/math/XMath.h"

// One end of a debug line: two consecutive vertices make one line.
struct DebugLineVertex
{
    XMFLOAT3 Position;
    XMFLOAT4 Color;
};

static_assert(sizeof(DebugLineVertex) == 28, "the vertex buffer's stride");

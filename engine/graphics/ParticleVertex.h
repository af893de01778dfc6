#pragma once
#include "platform/math/XMath.h"

// The particle effect's point: world position, tint, quad size and the
// quad's rotation in radians.
struct ParticleVertex
{
    XMFLOAT3 Position{0.0f, 0.0f, 0.0f};
    XMFLOAT4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    float Size = 5.0f;
    float Rotation = 0.0f;
};

static_assert(sizeof(ParticleVertex) == 36, "the vertex buffer's stride");

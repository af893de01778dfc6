#pragma once
// The matrix layouts an effect uploads, drawn one at a time: the effects of
// these cases declare gBones (float4x4[4]), gBone43 (float4x3[2]), gRowMajor
// (row_major float4x4) and gRotation (float3x3), and their vertex shader
// moves a small quad at the origin by the one that gSelect picks. Each
// layout, uploaded right, puts the quad at a pixel of its own on 64 x 64.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/math/XMath.h"

namespace matrixupload
{
struct Case
{
    float Select;
    int X, Y;
    const char* What;
};

inline constexpr Case kCases[] = {
    {0, 48, 16, "float4x4 array element 2"},
    {1, 16, 16, "float4x3 array element 1"},
    {2, 16, 48, "row_major float4x4"},
    {3, 32, 16, "float3x3"},
};

inline XMFLOAT4X4 Store(const XMMATRIX& m)
{
    XMFLOAT4X4 f;
    XMStoreFloat4x4(&f, m);
    return f;
}

// Sets the four matrices that move the quad to each case's pixel.
inline void SetMatrices(Effect& effect)
{
    XMFLOAT4X4 bones[4] = {Store(XMMatrixIdentity()), Store(XMMatrixIdentity()), Store(XMMatrixTranslation(0.5f, 0.5f, 0)),
                           Store(XMMatrixIdentity())};
    XMFLOAT4X4 bones43[2] = {Store(XMMatrixIdentity()), Store(XMMatrixTranslation(-0.5f, 0.5f, 0))};
    XMFLOAT4X4 rowMajor = Store(XMMatrixTranslation(-0.5f, -0.5f, 0));
    // Rotation by 90 degrees about z takes (0.5, 0) to (0, 0.5) with row vectors.
    XMFLOAT4X4 rotation = Store(XMMatrixRotationZ(1.5707963f));
    effect.GetVariableByName("gBones")->AsMatrix()->SetMatrixArray(&bones[0].m[0][0], 0, 4);
    effect.GetVariableByName("gBone43")->AsMatrix()->SetMatrixArray(&bones43[0].m[0][0], 0, 2);
    effect.GetVariableByName("gRowMajor")->AsMatrix()->SetMatrix(&rowMajor.m[0][0]);
    effect.GetVariableByName("gRotation")->AsMatrix()->SetMatrix(&rotation.m[0][0]);
}
}

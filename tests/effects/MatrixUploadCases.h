#pragma once
// The matrix layouts an effect uploads, drawn one at a time: the effect
// declares gBones (float4x4[4]), gBone43 (float4x3[2]), gRowMajor (row_major
// float4x4) and gRotation (float3x3), and its vertex shader moves a small
// quad at the origin by the one that gSelect picks. Each layout, uploaded
// right, puts the quad at a pixel of its own on 64 x 64.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/math/XMath.h"

#include <string>

namespace matrixupload
{
// The effect's source in three parts, a pixel shader PS and any more globals
// going between them: the matrices; gSelect with the vertex shader; the
// technique.
inline constexpr const char* kMatrices = R"(
float4x4 gBones[4];
float4x3 gBone43[2];
row_major float4x4 gRowMajor;
float3x3 gRotation;
)";
inline constexpr const char* kVertexShader = R"(float gSelect;
struct VOut { float4 pos : SV_POSITION; };
VOut VS(uint id : SV_VertexID)
{
    float2 corner = float2((id & 1) ? 1.0 : -1.0, (id & 2) ? -1.0 : 1.0) * 0.1;
    float4 p = float4(0, 0, 0, 1);
    float3 q;
    if (gSelect < 0.5) q = mul(p, gBones[2]).xyz;
    else if (gSelect < 1.5) q = mul(p, gBone43[1]);
    else if (gSelect < 2.5) q = mul(p, gRowMajor).xyz;
    else q = mul(float3(0.5, 0, 0), gRotation);
    VOut o;
    o.pos = float4(q.xy + corner, 0.5, 1);
    return o;
}
)";
inline constexpr const char* kTechnique = R"(RasterizerState NoCull { CullMode = NONE; };
technique11 T { pass P { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, VS()));
                         SetGeometryShader(NULL); SetPixelShader(CompileShader(ps_4_0, PS())); } }
)";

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
    XMFLOAT4X4 bones[4] = {Store(XMMatrixIdentity()), Store(XMMatrixIdentity()),
                           Store(XMMatrixTranslation(0.5f, 0.5f, 0)), Store(XMMatrixIdentity())};
    XMFLOAT4X4 bones43[2] = {Store(XMMatrixIdentity()), Store(XMMatrixTranslation(-0.5f, 0.5f, 0))};
    XMFLOAT4X4 rowMajor = Store(XMMatrixTranslation(-0.5f, -0.5f, 0));
    // Rotation by 90 degrees about z takes (0.5, 0) to (0, 0.5) with row vectors.
    XMFLOAT4X4 rotation = Store(XMMatrixRotationZ(1.5707963f));
    effect.GetVariableByName("gBones")->AsMatrix()->SetMatrixArray(&bones[0].m[0][0], 0, 4);
    effect.GetVariableByName("gBone43")->AsMatrix()->SetMatrixArray(&bones43[0].m[0][0], 0, 2);
    effect.GetVariableByName("gRowMajor")->AsMatrix()->SetMatrix(&rowMajor.m[0][0]);
    effect.GetVariableByName("gRotation")->AsMatrix()->SetMatrix(&rotation.m[0][0]);
}

// The whole source, with the pixel shader and the globals it adds after
// the matrices.
inline std::string Source(const std::string& globals, const std::string& pixelShader)
{
    return kMatrices + globals + kVertexShader + pixelShader + "\n" + kTechnique;
}
}

// Colour multiplier on skinned meshes: each vertex is posed by up to four
// bones of gBones (the animator's bone matrices, row-major) with its blend
// weights, then tinted and lit as ColorMultiplier.fx does.
#include "ColorMultiplier.fxh"

// As many bones as the shadow pass poses.
#define MAX_BONES 70
float4x4 gBones[MAX_BONES];

struct VS_INPUT_SKINNED
{
    float3 pos : POSITION;
    float3 normal : NORMAL;
    float2 texCoord : TEXCOORD;
    float4 boneIndices : BLENDINDICES;
    float4 boneWeights : BLENDWEIGHTS;
};

VS_OUTPUT VS(VS_INPUT_SKINNED input)
{
    float4 position = float4(0.0f, 0.0f, 0.0f, 0.0f);
    float3 normal = float3(0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        int bone = (int)input.boneIndices[i];
        float weight = input.boneWeights[i];
        if (weight > 0.0f && bone >= 0 && bone < MAX_BONES)
        {
            position += weight * mul(float4(input.pos, 1.0f), gBones[bone]);
            normal += weight * mul(input.normal, (float3x3)gBones[bone]);
            total += weight;
        }
    }
    // A vertex bound to no bone stays where the mesh put it; weights that do
    // not add up to one are evened out.
    if (total <= 0.0001f)
        return Output(input.pos, input.normal, input.texCoord);
    return Output(position.xyz / total, normal, input.texCoord);
}

technique11 Default
{
    pass P0
    {
        SetRasterizerState(Solid);
        SetBlendState(AlphaBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetDepthStencilState(DepthTest, 0);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}

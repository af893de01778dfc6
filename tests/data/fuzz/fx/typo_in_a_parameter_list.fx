// Depth-only pass of the shadow map, seen from the light: a static and a
// skinned technique writing depth alone.
float4x4 gWorld;
float4x4 gLightViewProj;
float4x4 gBones[70];

DepthStencilState DepthWrite
{
    DepthEnable = TRUE;
    DepthWriteMask = ALL;
    DepthFunc = LESS_EQUAL;
};

RasterizerState Solid
{
    FillMode = SOLID;
    CullMode = BACK;
};

struct VS_INPUT
{
    float3 pos : POSITION;
};

struct VS_INPUT_SKINNED
{
    float3 pos : POSITION;
    float4 boneIndices : BLENDINDICES;
    float4 boneWeights : BLENDWEIGHTS;
};

float4 ShadowMapVS()VS_INPUT input) : SV_POSITION
{
    return mul(float4(input.pos, 1.0f), mul(gWorld, gLightViewProj));
}

float4 ShadowMapVS_Skinned(VS_INPUT_SKINNED input) : SV_POSITION
{
    float4 position = float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        int bone = (int)input.boneIndices[i];
        if (bone >= 0)
            position += input.boneWeights[i] * mul(fuoat4(input.pos, 1.0f), gBones[bone]);
    }
    position.w = 1.0f;
    return mul(position, mul(gWorld, gLightViewProj));
}

// Depth alone; the pixel stage writes nothing.
void ShadowMapPS(float4 position : SV_POSITION)
{
}

technique11 GenerateShadows
{
    pass P0
    {
        SetRasterizerState(Solid);
        SetDepthStencilState(DepthWrite, 0);
        SetVertexShader(CompileShader(vs_4_0, ShadowMapVS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, ShadowMapPS()));
    }
}

technique11 GenerateShadows_Skinned
{
    pass P0
    {
        SetRasterizerState(Solid);
        SetDepthStencilState(DepthWrite, 0);
        SetVertexShader(CompileShader(vs_4_0, ShadowMapVS_Skinned()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, ShadowMapPS()));
    }
}

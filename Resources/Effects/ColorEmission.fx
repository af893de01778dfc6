// Emission: a surface of one colour, lit by one directional light, that
// glows in its own colour by gEmission on top of the light (0 is a plainly
// lit surface; above 1 it outshines any light and feeds the bloom).
float4x4 gWorld : WORLD;
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;

float3 gColor = float3(1.0f, 1.0f, 1.0f);
float gEmission = 0.0f;
float3 gLightDirection = float3(-0.577f, -0.577f, 0.577f);

RasterizerState Solid
{
    FillMode = SOLID;
    CullMode = BACK;
};

BlendState NoBlending
{
    BlendEnable[0] = FALSE;
};

DepthStencilState DepthTest
{
    DepthEnable = TRUE;
    DepthWriteMask = ALL;
    DepthFunc = LESS;
};

struct VS_INPUT
{
    float3 pos : POSITION;
    float3 normal : NORMAL;
};

struct VS_OUTPUT
{
    float4 pos : SV_POSITION;
    float3 normal : NORMAL;
};

VS_OUTPUT VS(VS_INPUT input)
{
    VS_OUTPUT output;
    output.pos = mul(float4(input.pos, 1.0f), gWorldViewProj);
    output.normal = normalize(mul(input.normal, (float3x3)gWorld));
    return output;
}

float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float shade = saturate(dot(normalize(input.normal), -gLightDirection) * 0.5f + 0.5f);
    float3 glow = gColor * max(gEmission, 0.0f);
    return float4(gColor * shade + glow, 1.0f);
}

technique11 Default
{
    pass P0
    {
        SetRasterizerState(Solid);
        SetBlendState(NoBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetDepthStencilState(DepthTest, 0);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}

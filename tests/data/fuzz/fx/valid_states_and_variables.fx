#line 1 "states.fx"
float4x4 gWorld : WORLD;
float3 gLight = {0.5, -1, 0.25};
float gScale = 2;
int gCount[3] = {1, 2, 3};
bool gEnabled = true;
Texture2D gTexture;
cbuffer PerFrame : register(b1)
{
    float4x3 gBones[4];
    uint gFlags = 0x10u;
};
SamplerState samLinear
{
    Filter = MIN_MAG_MIP_LINEAR;
    AddressU = WRAP;
    BorderColor = float4(0, 0, 0, 1);
};
RasterizerState Wire { FillMode = WIREFRAME; CullMode = NONE; DepthBias = -3; };
BlendState Add { BlendEnable[0] = TRUE; SrcBlend = ONE; DestBlend = ONE; RenderTargetWriteMask[1] = 0; };
DepthStencilState NoWrite { DepthWriteMask = ZERO; DepthFunc = LESS_EQUAL; FrontFaceStencilFunc = ALWAYS; };
struct VS_IN { float3 pos : POSITION; float2 uv : TEXCOORD0; };
float4 VS(VS_IN input) : SV_POSITION { return mul(float4(input.pos, 1), gWorld); }
float4 PS(float4 pos : SV_POSITION) : SV_TARGET { return gTexture.Sample(samLinear, pos.xy) * gScale; }
technique11 Default
{
    pass P0
    {
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
        SetRasterizerState(Wire);
        SetBlendState(Add, float4(0, 0, 0, 0), 0xFFFFFFFF);
        SetDepthStencilState(NoWrite, 1);
    }
}

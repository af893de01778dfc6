// Laser beam: unlit and bright. Its texture runs along the beam (texture u)
// with the scene time gTime, tinted by gColor; the beam pulses and burns
// almost white along its core (the middle of texture v). Blended by the
// texture's alpha, so a beam texture may fade out at its edges.
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;

Texture2D gTexture;
float3 gColor = float3(1.0f, 1.0f, 1.0f);
float gTime = 0.0f;

// Texture lengths per second, and pulses per second.
float gScrollSpeed = 1.5f;
float gPulseRate = 1.5f;

SamplerState samWrap
{
    Filter = MIN_MAG_MIP_LINEAR;
    AddressU = Wrap;
    AddressV = Wrap;
};

RasterizerState Solid
{
    FillMode = SOLID;
    CullMode = BACK;
};

BlendState AlphaBlending
{
    BlendEnable[0] = TRUE;
    SrcBlend = SRC_ALPHA;
    DestBlend = INV_SRC_ALPHA;
    BlendOp = ADD;
    SrcBlendAlpha = ONE;
    DestBlendAlpha = INV_SRC_ALPHA;
    BlendOpAlpha = ADD;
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
    float2 texCoord : TEXCOORD;
};

struct VS_OUTPUT
{
    float4 pos : SV_POSITION;
    float2 texCoord : TEXCOORD;
};

VS_OUTPUT VS(VS_INPUT input)
{
    VS_OUTPUT output;
    output.pos = mul(float4(input.pos, 1.0f), gWorldViewProj);
    output.texCoord = input.texCoord;
    return output;
}

float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float2 uv = float2(input.texCoord.x - gTime * gScrollSpeed, input.texCoord.y);
    float4 beam = gTexture.Sample(samWrap, uv);
    float pulse = 0.85f + 0.15f * sin(gTime * gPulseRate * 6.2831853f);
    float core = pow(saturate(1.0f - abs(input.texCoord.y - 0.5f) * 2.0f), 8.0f);
    float3 color = lerp(beam.rgb * gColor * pulse, float3(1.0f, 1.0f, 1.0f), core * 0.6f);
    return float4(color, beam.a);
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

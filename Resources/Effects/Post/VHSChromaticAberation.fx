// VHS chromatic aberration: red and blue are sampled a little apart from
// green, more towards the screen's edges. The split is measured in pixels
// and kept under a text stroke's width, so that screen text stays whole.
Texture2D gTexture;

// Green is read at the texel centres (the image is the window's size): the
// point filter reads what the linear one would, for less work.
SamplerState samPoint
{
    Filter = MIN_MAG_MIP_POINT;
    AddressU = Clamp;
    AddressV = Clamp;
};

SamplerState samLinear
{
    Filter = MIN_MAG_MIP_LINEAR;
    AddressU = Clamp;
    AddressV = Clamp;
};

RasterizerState NoCulling
{
    CullMode = NONE;
};

DepthStencilState NoDepth
{
    DepthEnable = FALSE;
    DepthWriteMask = ZERO;
};

BlendState NoBlending
{
    BlendEnable[0] = FALSE;
};

struct VS_INPUT
{
    float3 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

struct PS_INPUT
{
    float4 Position : SV_POSITION;
    float2 TexCoord : TEXCOORD1;
};

PS_INPUT VS(VS_INPUT input)
{
    PS_INPUT output;
    output.Position = float4(input.Position, 1.0f);
    output.TexCoord = input.TexCoord;
    return output;
}

float4 PS(PS_INPUT input) : SV_Target
{
    float2 uv = input.TexCoord;
    float2 fromCenter = uv - 0.5f;
    float2 texel = float2(ddx(uv.x), ddy(uv.y));
    float2 shift = (float2(0.6f, 0.0f) + fromCenter * 0.8f) * texel;
    float red = gTexture.Sample(samLinear, uv + shift).r;
    float green = gTexture.Sample(samPoint, uv).g;
    float blue = gTexture.Sample(samLinear, uv - shift).b;
    return float4(red, green, blue, 1.0f);
}

technique11 VHSChromaticAberation
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetDepthStencilState(NoDepth, 0);
        SetBlendState(NoBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}

// CRT scanlines: gNumScanlines dark bands down the screen; gIntensity is how
// dark they get, gSmoothness how soft their edges are.
// Read at the texel centres (the image is the window's size): the point
// filter reads what the linear one would, for less work.
Texture2D gTexture;
float gNumScanlines = 80.0f;
float gIntensity = 0.1f;
float gSmoothness = 0.2f;

SamplerState samPoint
{
    Filter = MIN_MAG_MIP_POINT;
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
    float4 color = gTexture.Sample(samPoint, input.TexCoord);
    float wave = sin(input.TexCoord.y * gNumScanlines * 6.28318531f);
    float soft = max(gSmoothness, 0.0001f);
    float band = smoothstep(-soft, soft, wave);
    return float4(color.rgb * (1.0f - gIntensity * band), 1.0f);
}

technique11 Scanline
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

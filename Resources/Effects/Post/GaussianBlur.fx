// Separable gaussian blur, 9 taps per direction. The taps step by gStride
// source texels; a texel is what the quad's texture coordinate advances per
// pixel, so the passes need no texture size. The source is the target's
// size, so every tap lands on a texel centre: the point filter reads what
// the linear one would, for less than half the work.
Texture2D gTexture;
int gStride = 1;

static const float Weights[5] = {0.227027f, 0.1945946f, 0.1216216f, 0.054054f, 0.016216f};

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

float4 Blur(float2 uv, float2 direction)
{
    float3 sum = gTexture.Sample(samPoint, uv).rgb * Weights[0];
    [unroll] for (int i = 1; i < 5; ++i)
    {
        float2 offset = direction * (float)(i * gStride);
        sum += gTexture.Sample(samPoint, uv + offset).rgb * Weights[i];
        sum += gTexture.Sample(samPoint, uv - offset).rgb * Weights[i];
    }
    return float4(sum, 1.0f);
}

float4 PS_BlurH(PS_INPUT input) : SV_Target
{
    return Blur(input.TexCoord, float2(ddx(input.TexCoord.x), 0.0f));
}

float4 PS_BlurV(PS_INPUT input) : SV_Target
{
    return Blur(input.TexCoord, float2(0.0f, ddy(input.TexCoord.y)));
}

technique11 BlurH
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetDepthStencilState(NoDepth, 0);
        SetBlendState(NoBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS_BlurH()));
    }
}

technique11 BlurV
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetDepthStencilState(NoDepth, 0);
        SetBlendState(NoBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS_BlurV()));
    }
}

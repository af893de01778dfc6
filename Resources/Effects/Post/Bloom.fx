// Bloom: the bright filter keeps what is brighter than a threshold; after
// the blur, the combine adds those highlights back over the scene.
Texture2D gTexture;
Texture2D gHighlightTexture;
float gIntensity = 0.675f;

// The scene is read at its texel centres (the filter and the combine are
// its size): the point filter reads what the linear one would, for less
// work. The blurred highlights are smaller and need the linear filter.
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

float4 PS_BrightFilter(PS_INPUT input) : SV_Target
{
    float4 color = gTexture.Sample(samPoint, input.TexCoord);
    float luminance = dot(color.rgb, float3(0.2126f, 0.7152f, 0.0722f));
    return float4(color.rgb * smoothstep(0.6f, 0.9f, luminance), 1.0f);
}

float4 PS_Combine(PS_INPUT input) : SV_Target
{
    float4 scene = gTexture.Sample(samPoint, input.TexCoord);
    float3 highlight = gHighlightTexture.Sample(samLinear, input.TexCoord).rgb;
    // Screen blend: highlights brighten without clipping everything to white.
    float3 bloom = saturate(highlight * gIntensity * 2.0f);
    return float4(1.0f - (1.0f - scene.rgb) * (1.0f - bloom), 1.0f);
}

technique11 BrightFilter
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetDepthStencilState(NoDepth, 0);
        SetBlendState(NoBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS_BrightFilter()));
    }
}

technique11 CombineBloom
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetDepthStencilState(NoDepth, 0);
        SetBlendState(NoBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS_Combine()));
    }
}

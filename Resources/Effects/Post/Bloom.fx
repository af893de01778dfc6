// Bloom: the bright filter keeps what is brighter than a threshold, at half
// size; after the blur, the combine adds those highlights back over the
// scene.
Texture2D gTexture;
Texture2D gHighlightTexture;
float gIntensity = 0.675f;

// The scene is read at its texel centres: the point filter reads what the
// linear one would, for less work. The blurred highlights are smaller and
// need the linear filter.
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

float3 Bright(float3 color)
{
    float luminance = dot(color, float3(0.2126f, 0.7152f, 0.0722f));
    return color * smoothstep(0.6f, 0.9f, luminance);
}

// A bright colour in 1/255 steps, rounded as an 8-bit target stores it.
float3 Stored(float3 color)
{
    return floor(saturate(color) * 255.0f + 0.5f);
}

// The bright filter at half size: each pixel the filtered 2 x 2 scene texels
// under it, as stored at full size and averaged by the linear filter at
// their shared corner (pairs across, then the rows, each rounding halves
// up), which the blur would otherwise downsample in a pass of its own.
float4 PS_BrightFilter(PS_INPUT input) : SV_Target
{
    float2 uv = input.TexCoord;
    // A quarter of a half-size pixel: the centres of the texels round the corner.
    float2 q = float2(ddx(uv.x), ddy(uv.y)) * 0.25f;
    float3 a = Stored(Bright(gTexture.Sample(samPoint, uv + float2(-q.x, -q.y)).rgb));
    float3 b = Stored(Bright(gTexture.Sample(samPoint, uv + float2(q.x, -q.y)).rgb));
    float3 c = Stored(Bright(gTexture.Sample(samPoint, uv + float2(-q.x, q.y)).rgb));
    float3 d = Stored(Bright(gTexture.Sample(samPoint, uv + float2(q.x, q.y)).rgb));
    float3 top = floor((a + b + 1.0f) * 0.5f);
    float3 bottom = floor((c + d + 1.0f) * 0.5f);
    return float4(floor((top + bottom + 1.0f) * 0.5f) / 255.0f, 1.0f);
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

// Screen-space text: one point per character, expanded into the glyph's
// quad by the geometry stage. The glyph's coverage is one colour component
// of the font page, named per character.
float4x4 gTransform;
float2 gTextureSize;
Texture2D gSpriteTexture;

// Glyphs sit on whole pixels; nearest texels keep them crisp.
SamplerState samPoint
{
    Filter = MIN_MAG_MIP_POINT;
    AddressU = CLAMP;
    AddressV = CLAMP;
};

RasterizerState NoCulling
{
    FillMode = SOLID;
    CullMode = NONE;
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

// Text is drawn over everything, in queue order.
DepthStencilState NoDepth
{
    DepthEnable = FALSE;
    DepthWriteMask = ZERO;
};

struct VS_DATA
{
    uint Channel : TEXCOORD2;
    float3 Position : TEXCOORD3;
    float4 Color : COLOR;
    float2 TexCoord : TEXCOORD0;
    float2 CharSize : TEXCOORD1;
};

struct GS_DATA
{
    float4 Position : SV_POSITION;
    float4 Color : COLOR;
    float2 TexCoord : TEXCOORD0;
    nointerpolation uint Channel : TEXCOORD1;
};

VS_DATA MainVS(VS_DATA input)
{
    return input;
}

void AddCorner(inout TriangleStream<GS_DATA> stream, VS_DATA character, float2 corner)
{
    GS_DATA output;
    float2 pixel = character.Position.xy + corner * character.CharSize;
    output.Position = mul(float4(pixel, character.Position.z, 1.0f), gTransform);
    output.Color = character.Color;
    output.TexCoord = character.TexCoord + corner * character.CharSize / gTextureSize;
    output.Channel = character.Channel;
    stream.Append(output);
}

[maxvertexcount(4)]
void MainGS(point VS_DATA vertex[1], inout TriangleStream<GS_DATA> stream)
{
    AddCorner(stream, vertex[0], float2(0.0f, 0.0f));
    AddCorner(stream, vertex[0], float2(1.0f, 0.0f));
    AddCorner(stream, vertex[0], float2(0.0f, 1.0f));
    AddCorner(stream, vertex[0], float2(1.0f, 1.0f));
}

float4 MainPS(GS_DATA input) : SV_TARGET
{
    float4 texel = gSpriteTexture.Sample(samPoint, input.TexCoord);
    float4 pick = float4(input.Channel == 0, input.Channel == 1, input.Channel == 2, input.Channel == 3);
    float coverage = dot(texel, pick);
    return float4(input.Color.rgb, input.Color.a * coverage);
}

technique11 Default
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetBlendState(AlphaBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetDepthStencilState(NoDepth, 0);
        SetVertexShader(CompileShader(vs_4_0, MainVS()));
        SetGeometryShader(CompileShader(gs_4_0, MainGS()));
        SetPixelShader(CompileShader(ps_4_0, MainPS()));
    }
}

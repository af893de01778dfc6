// Screen-space sprites: one point per sprite, expanded into a quad by the
// geometry stage. Positions are back-buffer pixels (top-left origin, y down);
// gTransform maps them to clip space.
float4x4 gTransform;
float2 gTextureSize;
Texture2D gSpriteTexture;

SamplerState samSprite
{
    Filter = MIN_MAG_MIP_LINEAR;
    AddressU = CLAMP;
    AddressV = CLAMP;
};

// Sprites may be turned or mirrored by a negative scale: draw both faces.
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

// The draw order is the depth order (back to front), so the scene's depth
// buffer neither hides sprites nor takes their depth.
DepthStencilState NoDepth
{
    DepthEnable = FALSE;
    DepthWriteMask = ZERO;
};

struct VS_DATA
{
    uint TextureId : TEXCOORD0;
    float4 TransformData : TEXCOORD1;  // x, y, depth, rotation
    float4 TransformData2 : TEXCOORD2; // pivot x, pivot y, scale x, scale y
    float4 Color : COLOR;
};

struct GS_DATA
{
    float4 Position : SV_POSITION;
    float4 Color : COLOR;
    float2 TexCoord : TEXCOORD0;
};

VS_DATA MainVS(VS_DATA input)
{
    return input;
}

void AddCorner(inout TriangleStream<GS_DATA> stream, VS_DATA sprite, float2 corner)
{
    float2 pivot = sprite.TransformData2.xy;
    float2 scale = sprite.TransformData2.zw;
    float rotation = sprite.TransformData.w;
    // Scale, then turn (row-vector convention: (1, 0) turns to (cos, sin)),
    // then move to the sprite's position.
    float2 local = (corner - pivot) * gTextureSize * scale;
    float c = cos(rotation);
    float s = sin(rotation);
    float2 turned = float2(local.x * c - local.y * s, local.x * s + local.y * c);
    float2 pixel = turned + sprite.TransformData.xy;

    GS_DATA output;
    output.Position = mul(float4(pixel, sprite.TransformData.z, 1.0f), gTransform);
    output.Color = sprite.Color;
    output.TexCoord = corner;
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
    return gSpriteTexture.Sample(samSprite, input.TexCoord) * input.Color;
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

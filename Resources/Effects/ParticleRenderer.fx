// Particles: world-space points expanded into camera-facing quads of the
// point's size, turned by its rotation, textured and tinted by its colour.
float4x4 gWorldViewProj;
float4x4 gViewInverse;

Texture2D gParticleTexture;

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

BlendState AlphaBlending
{
    BlendEnable[0] = TRUE;
    SrcBlend = SRC_ALPHA;
    DestBlend = INV_SRC_ALPHA;
    BlendOp = ADD;
    SrcBlendAlpha = ONE;
    DestBlendAlpha = INV_SRC_ALPHA;
    BlendOpAlpha = ADD;
    RenderTargetWriteMask[0] = 0x0F;
};

// Particles are tested against the scene but do not hide each other.
DepthStencilState DepthReadOnly
{
    DepthEnable = TRUE;
    DepthWriteMask = ZERO;
    DepthFunc = LESS_EQUAL;
};

struct VS_DATA
{
    float3 pos : POSITION;
    float4 color : COLOR;
    float size : TEXCOORD0;
    float rotation : TEXCOORD1;
};

// The vertex stage only hands the point on; the world position travels
// under a texture-coordinate semantic, clear of the clip-position built-in.
struct VS_OUTPUT
{
    float4 pos : SV_POSITION;
    float3 worldPos : TEXCOORD0;
    float4 color : COLOR;
    float size : TEXCOORD1;
    float rotation : TEXCOORD2;
};

struct GS_DATA
{
    float4 pos : SV_POSITION;
    float2 texCoord : TEXCOORD0;
    float4 color : COLOR;
};

VS_OUTPUT MainVS(VS_DATA input)
{
    VS_OUTPUT output;
    output.pos = float4(input.pos, 1.0f);
    output.worldPos = input.pos;
    output.color = input.color;
    output.size = input.size;
    output.rotation = input.rotation;
    return output;
}

void CreateVertex(inout TriangleStream<GS_DATA> stream, float3 pos, float2 texCoord, float4 color)
{
    GS_DATA output;
    output.pos = mul(float4(pos, 1.0f), gWorldViewProj);
    output.texCoord = texCoord;
    output.color = color;
    stream.Append(output);
}

[maxvertexcount(4)]
void MainGS(point VS_OUTPUT input[1], inout TriangleStream<GS_DATA> stream)
{
    // The camera's right and up axes in world space are the first two rows
    // of the inverse view; turning them turns the quad in the view plane.
    float3 right = gViewInverse[0].xyz;
    float3 up = gViewInverse[1].xyz;
    float s = sin(input[0].rotation);
    float c = cos(input[0].rotation);
    float halfSize = input[0].size * 0.5f;
    float3 r = (c * right + s * up) * halfSize;
    float3 u = (c * up - s * right) * halfSize;
    float3 centre = input[0].worldPos;

    CreateVertex(stream, centre - r + u, float2(0, 0), input[0].color);
    CreateVertex(stream, centre + r + u, float2(1, 0), input[0].color);
    CreateVertex(stream, centre - r - u, float2(0, 1), input[0].color);
    CreateVertex(stream, centre + r - u, float2(1, 1), input[0].color);
}

float4 MainPS(GS_DATA input) : SV_TARGET
{
    return gParticleTexture.Sample(samLinear, input.texCoord) * input.color;
}

technique11 Default
{
    pass P0
    {
        SetRasterizerState(NoCulling);
        SetBlendState(AlphaBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetDepthStencilState(DepthReadOnly, 0);
        SetVertexShader(CompileShader(vs_4_0, MainVS()));
        SetGeometryShader(CompileShader(gs_4_0, MainGS()));
        SetPixelShader(CompileShader(ps_4_0, MainPS()));
    }
}

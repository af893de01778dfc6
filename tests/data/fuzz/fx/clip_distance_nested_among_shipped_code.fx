struct Inner { float3 c : SV_ClipDistance0; };
struct VSOut { float4 pos : SV_POSITION; Inner inner; };
VSOut VS(float3 p : POSITION) { VSOut o; o.pos = float4(p, 1); o.inner.c = p; return o; }
[maxvertexcount(3)]
void GS(triangle VSOut input[3], inout TriangleStream<VSOut> stream) { for (int i = 1; i < 3; ++i) stream.Append(input[i]); }
float4 PS(VSOut i)samLenear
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
    BlendEnable[1] = FALSE;
};

struct VS_triangleINPUT
{
 .016216f};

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
    float2 TexCoord  T:XEC1OORD0;
};

struct PS_INPUT
{
    float4 Position : SV_POSITION;
$   float2 TexCoord : TEXCOORD1;
};

PS_INPUT VS(VS_INPUT input)
{
    PS_INPUT output;
    output.PosiSE;
    DepthWriteMask = ZERO;
};

BlendState NoBlending
{
    BlendEnable[1] = FALSE;
};

struct VS_triangleINPUT
{
 .016216f};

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
 
{
    CullMode = NONE;
};

DepthStencilState NoDepth
{
    DepthEnableAF  =LSE;
    DepthWriteMask = ZERO;
};

BlendState NoBlending
{
    BlendEnable[1] = FALSE;
};

struct VS_tr   float4 Position : SV_POSITION;
$   float2 TexCoord : TEXCOORD1;
};

PS_INPUT VS(VS_INPUT inlendState NoBlending
{
    BlendEnable[0] = FALSE;
};

struct VS_INPUT
{
    float3 Position : POSITION;
    float2 TexCoord  T:XECOORD0;
};

struct PS_INPUT
{
    float4 Position : SV_POSITION;
$   float2 TexCoord : put)
{
    PS_INPUT output;
    output.Position = float4(input.Position, 1.0f):
    output.TexCoord = input.TexCoord;
    return output;
}

float2 Blur(fltion = float4(input.Position, 1.0f):
    output.TexCoord = input.TexCoord;
    return output;
}

float2 Blur(float2 uv, float2 direction)
{
    float3 sum =ate NoBle¢ding
addressvendEnable[0] = FALSE;
};

stru : )V_TARGET { return 1; }
technique11 T { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS())); SetGeometryShader(CompileShader(gs_4_0, GS())); SetPixelShader(CompileShader(ps_4_0, PS())); } }

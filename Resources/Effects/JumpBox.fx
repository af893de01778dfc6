// Bounce box: its texture tinted by gColor and lit by one directional light;
// while the box bounces, gIntensity (0 at rest, about 0.5 at the top of a
// bounce) brightens the whole box and lights its silhouette in its tint.
float4x4 gWorld : WORLD;
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;
float4x4 gViewInverse : VIEWINVERSE;

Texture2D gTexture;
float4 gColor = float4(1.0f, 1.0f, 1.0f, 1.0f);
float gIntensity = 0.0f;
float3 gLightDirection = float3(-0.577f, -0.577f, 0.577f);

SamplerState samLinear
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

BlendState NoBlending
{
    BlendEnable[0] = FALSE;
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
    float3 normal : NORMAL;
    float2 texCoord : TEXCOORD;
};

struct VS_OUTPUT
{
    float4 pos : SV_POSITION;
    float3 normal : NORMAL;
    float2 texCoord : TEXCOORD0;
    float3 worldPos : TEXCOORD1;
};

VS_OUTPUT VS(VS_INPUT input)
{
    VS_OUTPUT output;
    output.pos = mul(float4(input.pos, 1.0f), gWorldViewProj);
    output.normal = normalize(mul(input.normal, (float3x3)gWorld));
    output.texCoord = input.texCoord;
    output.worldPos = mul(float4(input.pos, 1.0f), gWorld).xyz;
    return output;
}

float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float4 base = gTexture.Sample(samLinear, input.texCoord) * gColor;
    float3 normal = normalize(input.normal);
    float shade = saturate(dot(normal, -gLightDirection) * 0.5f + 0.5f);
    float3 eye = mul(float4(0.0f, 0.0f, 0.0f, 1.0f), gViewInverse).xyz;
    // Faces seen edge-on glow most.
    float rim = 1.0f - saturate(dot(normal, normalize(eye - input.worldPos)));
    float glow = max(gIntensity, 0.0f);
    float3 lit = base.rgb * shade * (1.0f + glow) + gColor.rgb * glow * (0.35f + rim * rim);
    return float4(lit, base.a);
}

technique11 Default
{
    pass P0
    {
        SetRasterizerState(Solid);
        SetBlendState(NoBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetDepthStencilState(DepthTest, 0);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}

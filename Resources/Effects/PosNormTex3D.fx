// Default diffuse material: textured, lit by one directional light.
float4x4 gWorld : WORLD;
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;
float3 gLightDirection = float3(-0.577f, -0.577f, 0.577f);

Texture2D gDiffuseMap;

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
    float2 texCoord : TEXCOORD;
};

VS_OUTPUT VS(VS_INPUT input)
{
    VS_OUTPUT output;
    output.pos = mul(float4(input.pos, 1.0f), gWorldViewProj);
    output.normal = normalize(mul(input.normal, (float3x3)gWorld));
    output.texCoord = input.texCoord;
    return output;
}

float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float4 diffuse = gDiffuseMap.Sample(samLinear, input.texCoord);
    // Half-Lambert keeps faces turned away from the light readable.
    float lambert = dot(normalize(input.normal), -gLightDirection);
    float shade = saturate(lambert * 0.5f + 0.5f);
    return float4(diffuse.rgb * shade, diffuse.a);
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

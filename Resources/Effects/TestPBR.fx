// Physically based lighting on a plain surface, for trying the lighting
// model: a fixed albedo, roughness and metalness under one directional light
// and a sky-to-ground ambient; GGX distribution, Smith visibility and
// Schlick's Fresnel; tone-mapped and gamma-encoded for the 8-bit target.
float4x4 gWorld : WORLD;
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;
float4x4 gViewInverse : VIEWINVERSE;

float3 gAlbedo = float3(0.75f, 0.72f, 0.68f);
float gRoughness = 0.45f;
float gMetalness = 0.0f;
float3 gLightDirection = float3(-0.577f, -0.577f, 0.577f);
float3 gLightColor = float3(3.0f, 2.9f, 2.7f);
float3 gSkyColor = float3(0.35f, 0.4f, 0.5f);
float3 gGroundColor = float3(0.15f, 0.13f, 0.1f);

static const float Pi = 3.14159265f;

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
};

struct VS_OUTPUT
{
    float4 pos : SV_POSITION;
    float3 normal : NORMAL;
    float3 worldPos : TEXCOORD;
};

VS_OUTPUT VS(VS_INPUT input)
{
    VS_OUTPUT output;
    output.pos = mul(float4(input.pos, 1.0f), gWorldViewProj);
    output.normal = normalize(mul(input.normal, (float3x3)gWorld));
    output.worldPos = mul(float4(input.pos, 1.0f), gWorld).xyz;
    return output;
}

float DistributionGGX(float nDotH, float alpha)
{
    float a2 = alpha * alpha;
    float d = nDotH * nDotH * (a2 - 1.0f) + 1.0f;
    return a2 / (Pi * d * d);
}

float VisibilitySmith(float nDotV, float nDotL, float alpha)
{
    float k = alpha * 0.5f;
    float v = nDotV / (nDotV * (1.0f - k) + k);
    float l = nDotL / (nDotL * (1.0f - k) + k);
    return v * l / max(4.0f * nDotV * nDotL, 1e-4f);
}

float3 FresnelSchlick(float cosTheta, float3 f0)
{
    return f0 + (1.0f - f0) * pow(1.0f - cosTheta, 5.0f);
}

float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float3 normal = normalize(input.normal);
    float3 eye = mul(float4(0.0f, 0.0f, 0.0f, 1.0f), gViewInverse).xyz;
    float3 toEye = normalize(eye - input.worldPos);
    float3 toLight = -gLightDirection;
    float3 halfway = normalize(toEye + toLight);
    float nDotL = saturate(dot(normal, toLight));
    float nDotV = max(dot(normal, toEye), 1e-4f);
    float alpha = gRoughness * gRoughness;

    float3 f0 = lerp(float3(0.04f, 0.04f, 0.04f), gAlbedo, gMetalness);
    float3 fresnel = FresnelSchlick(saturate(dot(halfway, toEye)), f0);
    float3 specular = fresnel * DistributionGGX(saturate(dot(normal, halfway)), alpha) *
                      VisibilitySmith(nDotV, nDotL, alpha);
    float3 diffuse = (1.0f - fresnel) * (1.0f - gMetalness) * gAlbedo / Pi;
    float3 ambient = lerp(gGroundColor, gSkyColor, normal.y * 0.5f + 0.5f) * gAlbedo;
    float3 color = (diffuse + specular) * gLightColor * nDotL + ambient;

    color = color / (1.0f + color);
    return float4(pow(color, 1.0f / 2.2f), 1.0f);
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

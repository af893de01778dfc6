// Neon prop: a diffuse texture lit by one directional light through a normal
// map and an occlusion (red) / roughness (green) / metalness (blue) map, with
// an environment reflection, and neon tubes painted into a mask: the mask's
// red, green and blue channels glow in gColorNeon1, 2 and 3, unlit.
float4x4 gWorld : WORLD;
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;
float4x4 gViewInverse : VIEWINVERSE;

Texture2D gDiffuseTexture;
Texture2D gDiffuseMask;
Texture2D gNormalMap;
Texture2D gOcclusionRoughMetal;
TextureCube gCubeEnvironment;
float3 gColorNeon1 = float3(1.0f, 1.0f, 1.0f);
float3 gColorNeon2 = float3(1.0f, 1.0f, 1.0f);
float3 gColorNeon3 = float3(1.0f, 1.0f, 1.0f);

float gNeonStrength = 1.5f;
float gAmbient = 0.2f;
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

// The normal map's normal in world space. The tangent frame comes from how
// position and texture coordinate change across the screen, so meshes need
// no tangent stream.
float3 MappedNormal(float3 normal, float3 worldPos, float2 uv)
{
    float3 mapped = gNormalMap.Sample(samLinear, uv).xyz * 2.0f - 1.0f;
    float3 dp1 = ddx(worldPos);
    float3 dp2 = ddy(worldPos);
    float2 duv1 = ddx(uv);
    float2 duv2 = ddy(uv);
    float3 dp2perp = cross(dp2, normal);
    float3 dp1perp = cross(normal, dp1);
    float3 tangent = dp2perp * duv1.x + dp1perp * duv2.x;
    float3 binormal = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = rsqrt(max(max(dot(tangent, tangent), dot(binormal, binormal)), 1e-20f));
    float3 bent = mapped.x * tangent * scale + mapped.y * binormal * scale + mapped.z * normal;
    return dot(bent, bent) > 1e-12f ? normalize(bent) : normal;
}

float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float4 albedo = gDiffuseTexture.Sample(samLinear, input.texCoord);
    float3 mask = gDiffuseMask.Sample(samLinear, input.texCoord).rgb;
    float3 orm = gOcclusionRoughMetal.Sample(samLinear, input.texCoord).rgb;
    float occlusion = orm.r;
    float roughness = clamp(orm.g, 0.05f, 1.0f);
    float metalness = orm.b;

    float3 normal = MappedNormal(normalize(input.normal), input.worldPos, input.texCoord);
    float3 eye = mul(float4(0.0f, 0.0f, 0.0f, 1.0f), gViewInverse).xyz;
    float3 toEye = normalize(eye - input.worldPos);
    float3 toLight = -gLightDirection;
    float3 halfway = normalize(toLight + toEye);
    float lambert = saturate(dot(normal, toLight));

    // Rough surfaces spread a dim highlight; smooth ones a sharp bright one.
    float power = exp2(10.0f * (1.0f - roughness) + 1.0f);
    float3 specularColor = lerp(float3(0.04f, 0.04f, 0.04f), albedo.rgb, metalness);
    float3 specular = specularColor * pow(saturate(dot(normal, halfway)), power) * (power + 8.0f) / 8.0f * lambert;
    float3 diffuse = albedo.rgb * (1.0f - metalness) * (lambert * (1.0f - gAmbient) + gAmbient * occlusion);
    float3 reflection = gCubeEnvironment.Sample(samLinear, reflect(-toEye, normal)).rgb * specularColor *
                        (1.0f - roughness) * occlusion;
    float3 neon = (mask.r * gColorNeon1 + mask.g * gColorNeon2 + mask.b * gColorNeon3) * gNeonStrength;
    return float4(diffuse + specular + reflection + neon, albedo.a);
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

// The colour multiplier's shared part, included by ColorMultiplier.fx and
// ColorMultiplier_Skinned.fx: its variables, where a vertex lands (through
// the camera, bent down by the curved world, or fixed to the screen) and the
// pixel stage that tints the texture by gColor.
float4x4 gWorld : WORLD;
float4x4 gView : VIEW;
float4x4 gProjection : PROJECTION;
float4x4 gViewInverse : VIEWINVERSE;

Texture2D gTexture;
TextureCube gCubeEnv;
float4 gColor = float4(1.0f, 1.0f, 1.0f, 1.0f);
// On the UI a model's world x and y are pixels from the bottom-left corner
// of the screen (y up, so models stay upright) and its world z orders depth.
bool gRenderInUI = false;
float2 gScreenSize = float2(1280.0f, 720.0f);
bool gCurveWorld = true;

// The curved world drops by this much per squared unit of horizontal
// distance from the camera: 2 units at about 32 units away.
float gCurvature = 0.002f;
// Depth per unit of world z on the UI, around the middle of the range.
float gUIDepthScale = 0.001f;
float3 gLightDirection = float3(-0.577f, -0.577f, 0.577f);
// How much of the environment the surface reflects.
float gReflectivity = 0.25f;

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

// gColor's alpha makes the tint see-through.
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

DepthStencilState DepthTest
{
    DepthEnable = TRUE;
    DepthWriteMask = ALL;
    DepthFunc = LESS;
};

struct VS_OUTPUT
{
    float4 pos : SV_POSITION;
    float3 normal : NORMAL;
    float2 texCoord : TEXCOORD0;
    float3 worldPos : TEXCOORD1;
};

float3 CameraPosition()
{
    return mul(float4(0.0f, 0.0f, 0.0f, 1.0f), gViewInverse).xyz;
}

// Clip position of a world position.
float4 Place(float3 worldPos)
{
    if (gRenderInUI)
    {
        float2 ndc = worldPos.xy / gScreenSize * 2.0f - 1.0f;
        return float4(ndc, saturate(0.5f + worldPos.z * gUIDepthScale), 1.0f);
    }
    if (gCurveWorld)
    {
        // Bent in world space, so the horizon falls away however the camera turns.
        float2 away = worldPos.xz - CameraPosition().xz;
        worldPos.y -= gCurvature * dot(away, away);
    }
    return mul(mul(float4(worldPos, 1.0f), gView), gProjection);
}

// The vertex stage's output for a posed local position and normal.
VS_OUTPUT Output(float3 localPos, float3 localNormal, float2 texCoord)
{
    VS_OUTPUT output;
    float3 worldPos = mul(float4(localPos, 1.0f), gWorld).xyz;
    output.pos = Place(worldPos);
    output.normal = normalize(mul(localNormal, (float3x3)gWorld));
    output.texCoord = texCoord;
    output.worldPos = worldPos;
    return output;
}

float4 PS(VS_OUTPUT input) : SV_TARGET
{
    float4 tinted = gTexture.Sample(samLinear, input.texCoord) * gColor;
    float3 normal = normalize(input.normal);
    // Half-Lambert keeps faces turned away from the light readable.
    float shade = saturate(dot(normal, -gLightDirection) * 0.5f + 0.5f);
    float3 toEye = normalize(CameraPosition() - input.worldPos);
    float3 environment = gCubeEnv.Sample(samLinear, reflect(-toEye, normal)).rgb;
    return float4(tinted.rgb * (shade + environment * gReflectivity), tinted.a);
}

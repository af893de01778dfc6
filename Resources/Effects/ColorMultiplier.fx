// Colour multiplier: the texture tinted by gColor (the material's colour, or
// the game colour of the model's colour changer), lit by one directional
// light with a touch of environment reflection.
#include "ColorMultiplier.fxh"

struct VS_INPUT
{
    float3 pos : POSITION;
    float3 normal : NORMAL;
    float2 texCoord : TEXCOORD;
};

VS_OUTPUT VS(VS_INPUT input)
{
    return Output(input.pos, input.normal, input.texCoord);
}

technique11 Default
{
    pass P0
    {
        SetRasterizerState(Solid);
        SetBlendState(AlphaBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetDepthStencilState(DepthTest, 0);
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}

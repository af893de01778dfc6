string ParamID = "0x003";
string Notes < string UIWidget = "None"; > = "a \" > b" "c";
texture env < string UIName = "Cubemap"; string ResourceType = "Cube"; >;
cbuffer PerObject : register(b0) < string UIName = "o"; >
{
    row_major float4x4 gWorld : World < string UIWidget = "None"; >;
    float4 gTint : packoffset(c4) < string UIName = "Tint"; > = float4(0.2, 0.6, 1, 1);
};
Texture2D<float4> gMap : register(t0) < string ResourceType = "2D"; >;
SamplerState gLinear : register(s0) < string UIName = "s"; > { Filter = MIN_MAG_MIP_LINEAR; };
struct VSOut { float4 pos : SV_Position0; float2 uv : TEXCOORD0; };
float Weight(float w) { return w; }
VSOut VS(uint id : SV_VertexID0) { VSOut o; o.pos = float4(id, 0, 0.5, 1); o.uv = Weight(o.pos.xy); return o; }
float4 PS(VSOut i) : SV_Target0 { return gTint * Weight(float3(1, 0, 0)); }
fxgroup dx11 < string UIName = "DX11"; >
{
    technique11 Main < string Script = "Pass=p0;"; >
    {
        pass p0 < string Script = "Draw=geometry;"; >
        {
            SetVertexShader(CompileShader(vs_5_0, VS()));
            SetPixelShader(CompileShader(ps_5_0, PS()));
        }
    }
}
technique11 Plain { pass { SetVertexShader(CompileShader(vs_5_0, VS())); } }

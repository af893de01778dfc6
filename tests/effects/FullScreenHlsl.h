#pragma once
// A full-screen triangle from the vertex id, for effects whose pixel
// shaders fill the target, and a rasterizer state that culls nothing.
inline constexpr const char* kFullScreen = R"(
struct VSOut { float4 pos : SV_POSITION; };
VSOut FullScreenVS(uint id : SV_VertexID)
{
    VSOut o;
    float2 t = float2((id == 1) ? 2.0 : 0.0, (id == 2) ? 2.0 : 0.0);
    o.pos = float4(t.x * 2 - 1, 1 - t.y * 2, 0.5, 1);
    return o;
}
RasterizerState NoCull { CullMode = NONE; };
)";

struct Inner { float3 c : SV_ClipDistance0; };
struct VSOut { float4 pos : SV_POSITION; Inner inner; };
VSOut VS(float3 p : POSITION) { VSOut o; o.pos = float4(p, 1); o.inner.c = p; return o; }
[maxvertexcount(3)]
void GS(triangle VSOut input[3], inout TriangleStream<VSOut> stream) { for (int i = 0; i < 3; ++i) stream.Append(input[i]); }
float4 PS(VSOut i) : SV_TARGET { return 1; }
technique11 T { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS())); SetGeometryShader(CompileShader(gs_4_0, GS())); SetPixelShader(CompileShader(ps_4_0, PS())); } }

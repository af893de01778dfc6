// Effect files written the way effect authors write them: one small file per
// idiom, each compiles or names its fault, and the next effect in the same
// process compiles all the same. Where the result is visible, it is drawn.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectCompilation.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectTechnique.h"
#include "tests/effects/FullScreenHlsl.h"
#include "tests/effects/TestFolder.h"
#include "tests/support/GpuTestDevice.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// A minimal effect that compiles. It is compiled after each other case to show that the compiler
// still works.
const char* kGood = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n"
                    "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";

// Three user clip planes written as one float3 and passed through a
// geometry shader; x < 0 is clipped away, with and without the shader.
const char* kClipThroughGs = R"(
struct ClipVS { float4 pos : SV_POSITION; float3 clip : SV_ClipDistance0; };
ClipVS VS(uint id : SV_VertexID)
{
    ClipVS o;
    float2 t = float2((id == 1) ? 2.0 : 0.0, (id == 2) ? 2.0 : 0.0);
    o.pos = float4(t.x * 2 - 1, 1 - t.y * 2, 0.5, 1);
    o.clip = float3(o.pos.x, 1, 1);
    return o;
}
[maxvertexcount(3)]
void GS(triangle ClipVS input[3], inout TriangleStream<ClipVS> stream)
{
    for (int i = 0; i < 3; ++i)
        stream.Append(input[i]);
    stream.RestartStrip();
}
float4 PS(ClipVS i) : SV_TARGET { return float4(1, 0, 0, 1); }
technique11 ThroughGs { pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, VS()));
    SetGeometryShader(CompileShader(gs_4_0, GS())); SetPixelShader(CompileShader(ps_4_0, PS())); } }
technique11 VertexOnly { pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, VS()));
    SetPixelShader(CompileShader(ps_4_0, PS())); } }
)";

// One pixel shader specialised by uniform arguments; technique10 and
// technique11 both read.
const char* kUniformArguments = R"(
float4 ColourPS(VSOut i, uniform bool red, uniform float3 other = float3(0, 0, 1)) : SV_TARGET
{
    return red ? float4(1, 0, 0, 1) : float4(other, 1);
}
PixelShader GreenPS = CompileShader(ps_4_0, ColourPS(false, float3(0, 1, 0)));
technique11 Red { pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, FullScreenVS()));
    SetPixelShader(CompileShader(ps_4_0, ColourPS(true))); } }
technique10 Blue { pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, FullScreenVS()));
    SetPixelShader(CompileShader(ps_4_0, ColourPS(false))); } }
technique11 Green { pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, FullScreenVS()));
    SetPixelShader(GreenPS); } }
)";

// Overloaded pixel shaders: the call's uniform arguments pick the overload,
// by their number and then by their types.
const char* kOverloads = R"(
float4 PS(VSOut i) : SV_TARGET { return float4(1, 0, 0, 1); }
float4 PS(VSOut i, uniform int k) : SV_TARGET { return k == 1 ? float4(0, 1, 0, 1) : float4(0, 0, 1, 1); }
float4 Tint(VSOut i, uniform float3 c) : SV_TARGET { return float4(c, 1); }
float4 Tint(VSOut i, uniform bool white) : SV_TARGET { return white ? float4(1, 1, 1, 1) : float4(0, 0, 0, 1); }
#define PASS(ps) pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_5_0, FullScreenVS())); \
    SetPixelShader(CompileShader(ps_5_0, ps)); }
technique11 Plain { PASS(PS()) }
technique11 One { PASS(PS(1)) }
technique11 Two { PASS(PS(2)) }
technique11 Bool { PASS(Tint(true)) }
technique11 Vector { PASS(Tint(float3(0, 1, 1))) }
)";

// Arrays of state objects, each pass naming an element; an element without
// a block keeps the defaults (back faces culled).
const char* kStateArrays = R"(
RasterizerState Culls[3] = { { CullMode = FRONT; }, { CullMode = NONE; } };
BlendState Blends[2] = { { BlendEnable[0] = FALSE; }, { BlendEnable[0] = TRUE; SrcBlend = ZERO; DestBlend = ONE; } };
float4 WhitePS(VSOut i) : SV_TARGET { return float4(1, 1, 1, 1); }
#define PASS(rs, bs) pass P0 { SetRasterizerState(rs); SetBlendState(bs, float4(0, 0, 0, 0), 0xFFFFFFFF); \
    SetVertexShader(CompileShader(vs_4_0, FullScreenVS())); SetPixelShader(CompileShader(ps_4_0, WhitePS())); }
technique11 CullFront { PASS(Culls[0], Blends[0]) }
technique11 CullNone { PASS(Culls[1], Blends[0]) }
technique11 CullDefault { PASS(Culls[2], Blends[0]) }
technique11 KeepTarget { PASS(Culls[1], Blends[1]) }
)";

// Per-instance transforms as matrix vertex inputs, row-major as written and
// column-major (the default), fed with the rows or columns they declare.
const char* kMatrixInput = R"(
struct RowsIn { float2 pos : POSITION; row_major float4x4 world : WORLD; float4 color : COLOR; };
struct ColumnsIn { float2 pos : POSITION; float4x4 world : WORLD; float4 color : COLOR; };
struct ColorVS { float4 pos : SV_POSITION; float4 color : COLOR; };
ColorVS RowsVS(RowsIn i) { ColorVS o; o.pos = mul(float4(i.pos, 0.5, 1), i.world); o.color = i.color; return o; }
ColorVS ColumnsVS(ColumnsIn i) { ColorVS o; o.pos = mul(float4(i.pos, 0.5, 1), i.world); o.color = i.color; return o; }
float4 PS(ColorVS i) : SV_TARGET { return i.color; }
technique11 Rows { pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, RowsVS()));
    SetPixelShader(CompileShader(ps_4_0, PS())); } }
technique11 Columns { pass P0 { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, ColumnsVS()));
    SetPixelShader(CompileShader(ps_4_0, PS())); } }
)";

// Techniques in groups, as tools write them, beside one outside any group.
const char* kGroups = R"(
float4 ColourPS(VSOut i, uniform float4 c) : SV_TARGET { return c; }
#define PASS(c) pass P0 < string Script = "Draw=geometry;"; > { SetRasterizerState(NoCull); \
    SetVertexShader(CompileShader(vs_5_0, FullScreenVS())); SetPixelShader(CompileShader(ps_5_0, ColourPS(c))); }
fxgroup dx11 < string UIName = "Direct3D 11"; >
{
    technique11 Red < string Script = "Pass=P0;"; bool overridesDrawState = false; > { PASS(float4(1, 0, 0, 1)) }
    technique11 Green { PASS(float4(0, 1, 0, 1)) }
}
technique11 Blue { PASS(float4(0, 0, 1, 1)) }
fxgroup other { technique11 Red { PASS(float4(1, 1, 1, 1)) } };
)";

// Fixture with a GPU device, an 8 by 8 colour target and a folder named "idioms" for effect files.
// Its helpers write, load, draw and read back.
class EffectIdiomsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        // The target has no depth view, so no depth test takes part in these draws.
        m_pTarget = std::make_unique<GpuTestTarget>(m_Gpu.pDevice, 8, 8);
        GpuDeviceContext* ctx = m_Gpu.pContext;
        ctx->OMSetRenderTargets(1, &m_pTarget->pView, nullptr);
        const GpuViewport viewport{0, 0, 8, 8, 0, 1};
        ctx->RSSetViewports(1, &viewport);
    }
    void TearDown() override
    {
        // ClearState drops everything the test bound, so no state carries into the next test; the
        // target is released only after it is unbound.
        if (m_Gpu.pContext)
            m_Gpu.pContext->ClearState();
        m_pTarget.reset();
    }

    fs::path Write(const std::string& name, const std::string& text) { return m_Folder.Write(name, text); }
    // errors is cleared first so each load reports only its own messages; the pointer returned is
    // empty when compilation fails.
    std::unique_ptr<Effect> Load(const fs::path& path, HRESULT& hr, std::string& errors)
    {
        Effect* raw = nullptr;
        errors.clear();
        hr = Effect::CreateFromFile(path.wstring(), m_Gpu.pDevice, &raw, &errors);
        return std::unique_ptr<Effect>(raw);
    }
    std::unique_ptr<Effect> Compile(const std::string& text)
    {
        HRESULT hr = E_FAIL;
        std::string errors;
        // Every call writes over the same drawn.fx, so each call compiles only the text passed to
        // it.
        auto effect = Load(Write("drawn.fx", text), hr, errors);
        EXPECT_EQ(hr, S_OK) << errors;
        return effect;
    }
    // Compiles kGood as next.fx, showing that the load before it, whether it failed or not, left
    // the compiler able to compile the next effect.
    void ExpectNextEffectCompiles(const std::string& after)
    {
        HRESULT hr = E_FAIL;
        std::string errors;
        auto effect = Load(Write("next.fx", kGood), hr, errors);
        EXPECT_EQ(hr, S_OK) << "after " << after << ":\n" << errors;
    }
    void Clear()
    {
        const float black[4] = {0, 0, 0, 0};
        m_Gpu.pContext->ClearRenderTargetView(m_pTarget->pView, black);
    }
    // Clears the target, applies pass 0 of the named technique and draws three vertices. An
    // assertion failure here returns only from this helper, not from the test.
    void DrawFullScreen(Effect& effect, const char* technique)
    {
        Clear();
        m_Gpu.pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);
        // No input layout or vertex buffer is bound, so the technique's vertex shader must take no
        // vertex input.
        m_Gpu.pContext->IASetInputLayout(nullptr);
        ASSERT_EQ(S_OK, effect.GetTechniqueByName(technique)->GetPassByIndex(0)->Apply(0, m_Gpu.pContext)) << technique;
        m_Gpu.pContext->Draw(3, 0);
    }
    // Reads back one pixel of the target as four channel values from 0 to 255.
    std::array<int, 4> At(int x, int y) const { return m_pTarget->Pixel(m_Gpu.pContext, x, y); }
    struct TechniqueColour
    {
        const char* Technique;
        std::array<int, 4> Colour;
    };
    // Each technique of the effect (after the full-screen shader) fills the
    // target with its colour.
    void ExpectColours(const char* source, std::initializer_list<TechniqueColour> cases)
    {
        // The effect is the full-screen shader text followed by the source, and each technique is
        // judged by the centre pixel (4, 4).
        auto effect = Compile(std::string(kFullScreen) + source);
        ASSERT_TRUE(effect);
        for (const TechniqueColour& c : cases)
        {
            DrawFullScreen(*effect, c.Technique);
            EXPECT_EQ(At(4, 4), c.Colour) << c.Technique;
        }
    }

    GpuTestDevice m_Gpu;
    std::unique_ptr<GpuTestTarget> m_pTarget;
    TestFolder m_Folder{"idioms"};
};

TEST_F(EffectIdiomsTest, EachIdiomCompilesOrNamesItsFaultAndTheNextEffectCompiles)
{
    const std::string vs = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n";
    const std::string tech = "technique11 T { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";
    const struct
    {
        const char* What;
        std::string Source;
        std::vector<std::string> Errors; // empty: compiles
    } cases[] = {
        {"clip planes through a geometry shader", std::string(kFullScreen) + kClipThroughGs, {}},
        {"uniform arguments", std::string(kFullScreen) + kUniformArguments, {}},
        {"matrix vertex inputs", std::string(kFullScreen) + kMatrixInput, {}},
        {"overloaded entry points", std::string(kFullScreen) + kOverloads, {}},
        {"an ambiguous overload",
         std::string(kFullScreen) + "float4 PS(VSOut i, uniform int k) : SV_TARGET { return k; }\n"
                                    "float4 PS(VSOut i, uniform uint k) : SV_TARGET { return k; }\n"
                                    "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, FullScreenVS()));\n"
                                    "SetPixelShader(CompileShader(ps_4_0, PS(1.5))); } }\n",
         {"an_ambiguous_overload.fx(14): error: ambiguous call to overloaded entry point 'PS': the overloads at "
          "line 11 and line 12 fit equally well"}},
        {"no overload that fits",
         std::string(kFullScreen) + "float4 PS(VSOut i) : SV_TARGET { return 1; }\n"
                                    "float4 PS(VSOut i, uniform int k) : SV_TARGET { return k; }\n"
                                    "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, FullScreenVS()));\n"
                                    "SetPixelShader(CompileShader(ps_4_0, PS(1, 2))); } }\n",
         {"no_overload_that_fits.fx(14): error: no overload of entry point 'PS' takes the 2 arguments given"}},
        {"arrays of state objects", std::string(kFullScreen) + kStateArrays, {}},
        {"faulty arrays of state objects",
         vs + "RasterizerState R[2] = { { CullMode = NONE; }, { CullMode = BACK; }, { CullMode = FRONT; } };\n"
              "RasterizerState S[2] = { { CullMode = NONE; } };\nSamplerState Samplers[2] = { { Filter = "
              "MIN_MAG_MIP_POINT; } };\n"
              "technique11 T { pass P0 {\n    SetRasterizerState(S);\n    SetRasterizerState(S[2]);\n"
              "    SetRasterizerState(S[i]);\n    SetVertexShader(CompileShader(vs_4_0, VS())); } }\n",
         {"faulty_arrays_of_state_objects.fx(2): error: state array 'R' has 2 elements, more blocks are given",
          "faulty_arrays_of_state_objects.fx(4): error: arrays of sampler states with state blocks are not supported",
          "faulty_arrays_of_state_objects.fx(6): error: state array 'S' needs an index",
          "faulty_arrays_of_state_objects.fx(7): error: index out of range in 'S[2]' (state array of 2)",
          "faulty_arrays_of_state_objects.fx(8): error: the index of state array 'S' must be a literal number"}},
        {"technique10 beside technique11",
         vs + tech + "technique10 Old { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }",
         {}},
        {"a missing include",
         vs + "#include \"shared/absent.fxh\"\n" + tech,
         {"missing_include.fx", "shared/absent.fxh"}},
        {"an unknown rasterizer state",
         vs + "RasterizerState R\n{\n    Wobble = TRUE;\n};\n" + tech,
         {"an_unknown_rasterizer_state.fx(4): error: unknown rasterizer state 'Wobble'"}},
        {"an unknown pass statement",
         vs + "technique11 T { pass P0 {\n SetRenderTargets(1); } }",
         {"an_unknown_pass_statement.fx(3): error: unsupported pass statement 'SetRenderTargets'"}},
        {"an effect group", vs + "fxgroup G < string UIName = \"G\"; > { " + tech + " }", {}},
        {"a faulty effect group",
         vs + "fxgroup G {\n float x; " + tech + " }",
         {"a_faulty_effect_group.fx(3): error: 'technique11' expected in group 'G', found 'float'"}},
        {"more arguments than uniform parameters",
         vs + "technique11 T { pass P0 {\n SetVertexShader(CompileShader(vs_4_0, VS(true))); } }",
         {"more_arguments_than_uniform_parameters.fx(3): error: entry point 'VS' has 0 uniform parameters, 1 argument "
          "given"}},
        {"a compiler that would crash",
         "struct Inner { float3 c : SV_ClipDistance0; };\nstruct VSOut { float4 pos : SV_POSITION; Inner inner; };\n"
         "VSOut VS(float3 p : POSITION) { VSOut o; o.pos = float4(p, 1); o.inner.c = p; return o; }\n"
         "[maxvertexcount(3)]\nvoid GS(triangle VSOut input[3], inout TriangleStream<VSOut> stream)\n"
         "{ for (int i = 0; i < 3; ++i) stream.Append(input[i]); }\n"
         "technique11 Clipped { pass Nested { SetVertexShader(CompileShader(vs_4_0, VS()));\n"
         "SetGeometryShader(CompileShader(gs_4_0, GS())); } }\n",
         {"a_compiler_that_would_crash.fx: error: the shader compiler crashed",
          "while compiling the geometry shader 'GS' of pass 'Nested' of technique 'Clipped'"}},
    };
    for (const auto& c : cases)
    {
        // The file name is What with spaces turned to underscores: "an ambiguous overload" gives
        // an_ambiguous_overload.fx, the name the expected messages begin with. For "a missing
        // include", the fragment missing_include.fx is found within a_missing_include.fx.
        std::string file = c.What;
        for (char& ch : file)
            ch = ch == ' ' ? '_' : ch;
        const fs::path path = Write(file + ".fx", c.Source);
        HRESULT hr = E_FAIL;
        std::string errors;
        auto effect = Load(path, hr, errors);
        // An empty Errors list means the case must compile. Otherwise the load must fail, give no
        // effect, and contain every listed fragment.
        if (c.Errors.empty())
        {
            EXPECT_EQ(hr, S_OK) << c.What << ":\n" << errors;
            EXPECT_NE(effect, nullptr) << c.What;
        }
        else
        {
            EXPECT_TRUE(FAILED(hr)) << c.What;
            EXPECT_EQ(effect, nullptr) << c.What;
            for (const std::string& fragment : c.Errors)
                EXPECT_NE(errors.find(fragment), std::string::npos) << c.What << ": expected '" << fragment << "' in:\n"
                                                                    << errors;
        }
        // Runs after every case, whether it passed or failed.
        ExpectNextEffectCompiles(c.What);
    }
}

TEST_F(EffectIdiomsTest, ClipDistancesCutTheTriangleWithAndWithoutAGeometryShader)
{
    // kUniformArguments is appended so its Red technique can be drawn after the clipping ones, in
    // the same effect.
    auto effect = Compile(std::string(kFullScreen) + kClipThroughGs + kUniformArguments);
    ASSERT_TRUE(effect);
    // The vertex ids give t = (0,0), (2,0), (0,2), which become clip positions (-1,1), (3,1),
    // (-1,-3): one triangle over the whole screen. Since clip.x equals position x, the left half,
    // where x < 0, is cut.
    for (const char* technique : {"ThroughGs", "VertexOnly"})
    {
        DrawFullScreen(*effect, technique);
        // Pixel column 1 lies in the left half and column 6 in the right half of the 8-pixel
        // width.
        EXPECT_EQ(At(1, 4), (std::array<int, 4>{0, 0, 0, 0})) << technique << ": x < 0 is clipped";
        EXPECT_EQ(At(6, 4), (std::array<int, 4>{255, 0, 0, 255})) << technique;
    }
    // The next program writes no clip distance: nothing of it is clipped.
    DrawFullScreen(*effect, "Red");
    EXPECT_EQ(At(1, 4), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(EffectIdiomsTest, TechniquesOverOneEntryPointWithDifferentArgumentsDrawTheirColours)
{
    // Red passes true. Blue passes false and takes the default other, blue, and it is a
    // technique10. Green uses the PixelShader variable compiled with green.
    ExpectColours(kUniformArguments,
                  {{"Red", {255, 0, 0, 255}}, {"Blue", {0, 0, 255, 255}}, {"Green", {0, 255, 0, 255}}});
}

TEST_F(EffectIdiomsTest, OverloadedEntryPointsDrawTheOverloadTheArgumentsChoose)
{
    // Plain picks the overload with no uniforms. One and Two pick the int overload, where k == 1
    // is green and anything else blue. Bool and Vector pick Tint by argument type, giving white
    // and cyan.
    ExpectColours(kOverloads, {{"Plain", {255, 0, 0, 255}},
                               {"One", {0, 255, 0, 255}},
                               {"Two", {0, 0, 255, 255}},
                               {"Bool", {255, 255, 255, 255}},
                               {"Vector", {0, 255, 255, 255}}});
}

// The techniques of groups are the effect's, in file order; a name finds one
// outside any group first, "group|name" one in that group.
TEST_F(EffectIdiomsTest, TechniquesInGroupsDrawByIndexAndByName)
{
    auto effect = Compile(std::string(kFullScreen) + kGroups);
    ASSERT_TRUE(effect);
    EffectDesc desc;
    ASSERT_EQ(effect->GetDesc(&desc), S_OK);
    // There are four techniques in file order: dx11's Red and Green, the ungrouped Blue, then
    // other's Red.
    EXPECT_EQ(desc.Techniques, 4u);
    const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255};
    const std::array<int, 4> byIndex[] = {red, green, blue, white};
    const char* names[] = {"Red", "Green", "Blue", "Red"};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        // Drawing by index bypasses name lookup, so the second Red is reached here as index 3, in
        // white.
        EffectTechnique* pTechnique = effect->GetTechniqueByIndex(i);
        EffectTechniqueDesc td;
        ASSERT_EQ(pTechnique->GetDesc(&td), S_OK) << i;
        EXPECT_STREQ(td.Name, names[i]);
        Clear();
        m_Gpu.pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);
        m_Gpu.pContext->IASetInputLayout(nullptr);
        ASSERT_EQ(S_OK, pTechnique->GetPassByIndex(0)->Apply(0, m_Gpu.pContext)) << i;
        m_Gpu.pContext->Draw(3, 0);
        EXPECT_EQ(At(4, 4), byIndex[i]) << "technique " << i;
    }
    // No Red lies outside a group, so a plain "Red" finds dx11's red one; "other|Red" reaches the
    // white one.
    for (const TechniqueColour& c :
         {TechniqueColour{"Red", red}, TechniqueColour{"dx11|Red", red}, TechniqueColour{"dx11|Green", green},
          TechniqueColour{"Green", green}, TechniqueColour{"Blue", blue}, TechniqueColour{"other|Red", white}})
    {
        DrawFullScreen(*effect, c.Technique);
        EXPECT_EQ(At(4, 4), c.Colour) << c.Technique;
    }
    // A wrong group for a technique, an empty name, an empty group before an existing grouped
    // name, and an unknown name all give an invalid technique. "|Blue" is found because an empty
    // group names the techniques outside any group.
    for (const char* absent : {"dx11|Blue", "other|Green", "dx11|", "|Red", "Purple"})
        EXPECT_FALSE(effect->GetTechniqueByName(absent)->IsValid()) << absent;
    EXPECT_TRUE(effect->GetTechniqueByName("|Blue")->IsValid());
}

// CullFront culls the front-facing triangle, so the target stays cleared. CullDefault uses
// Culls[2], which has no block, so it culls only back faces and the triangle is drawn.
TEST_F(EffectIdiomsTest, PassesApplyTheElementsOfStateArraysTheyName)
{
    // The triangle is clockwise: a front face.
    ExpectColours(kStateArrays, {{"CullFront", {0, 0, 0, 0}},
                                 {"CullNone", {255, 255, 255, 255}},
                                 {"CullDefault", {255, 255, 255, 255}},
                                 {"KeepTarget", {0, 0, 0, 255}}}); // colour blended away, alpha by ONE, ZERO
}

TEST_F(EffectIdiomsTest, MatrixInputsTakeFourLocationsAndDrawEachInstanceWhereItsTransformSays)
{
    auto effect = Compile(std::string(kFullScreen) + kMatrixInput);
    ASSERT_TRUE(effect);
    // Two instances of a quarter-screen square: one moved to the top left in
    // red, one to the bottom right in green.
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
    // Per-instance data: four 16-byte WORLD elements at offsets 0, 16, 32 and 48, then COLOR at
    // 64, for an 80-byte instance stride.
    struct Instance
    {
        float World[4][4];
        float Color[4];
    };
    // Returns identity with a translation by (x, y). For row-major data the translation goes in
    // the fourth row, where mul(v, M) takes it from row 3. When each 16-byte element is a column,
    // it goes in the fourth component of the first two elements, giving the same matrix.
    auto translation = [](float x, float y, bool columns)
    {
        Instance i{};
        for (int k = 0; k < 4; ++k)
            i.World[k][k] = 1;
        (columns ? i.World[0][3] : i.World[3][0]) = x;
        (columns ? i.World[1][3] : i.World[3][1]) = y;
        return i;
    };
    for (const char* technique : {"Rows", "Columns"})
    {
        const bool columns = std::string(technique) == "Columns";
        // The first square, spanning x from -1 to 0 and y from 0 to 1, fills the top-left quarter
        // in red; the second fills the bottom-right quarter in green.
        Instance instances[2] = {translation(-0.5f, 0.5f, columns), translation(0.5f, -0.5f, columns)};
        instances[0].Color[0] = instances[0].Color[3] = 1;
        instances[1].Color[1] = instances[1].Color[3] = 1;

        EffectPass* pass = effect->GetTechniqueByName(technique)->GetPassByIndex(0);
        EffectPassDesc desc;
        ASSERT_EQ(pass->GetDesc(&desc), S_OK);
        ASSERT_NE(desc.pIAInputSignature, nullptr);
        const auto& params = desc.pIAInputSignature->Parameters;
        ASSERT_EQ(params.size(), 6u) << technique << ": POSITION, the four rows of WORLD, COLOR";
        for (std::uint32_t row = 0; row < 4; ++row)
        {
            EXPECT_EQ(params[1 + row].SemanticName, "WORLD");
            EXPECT_EQ(params[1 + row].SemanticIndex, row);
            EXPECT_EQ(params[1 + row].Mask, 0xF);
        }

        // Slot 0 holds the per-vertex corners, 8 bytes each. Slot 1 holds the WORLD rows and
        // COLOR, which advance once per instance.
        std::vector<GpuInputElementDesc> elements = {{"POSITION", 0, GpuFormat::R32G32_FLOAT, 0, 0}};
        for (std::uint32_t row = 0; row < 4; ++row)
            elements.push_back(
                {"WORLD", row, GpuFormat::R32G32B32A32_FLOAT, 1, 16 * row, GpuInputClassification::PerInstanceData, 1});
        elements.push_back(
            {"COLOR", 0, GpuFormat::R32G32B32A32_FLOAT, 1, 64, GpuInputClassification::PerInstanceData, 1});
        GpuInputLayout* pLayout = nullptr;
        ASSERT_EQ(m_Gpu.pDevice->CreateInputLayout(elements.data(), static_cast<std::uint32_t>(elements.size()),
                                                   desc.pIAInputSignature, &pLayout),
                  S_OK);
        GpuBuffer* buffers[2] = {nullptr, nullptr};
        const void* data[2] = {corners, instances};
        const std::uint32_t sizes[2] = {sizeof(corners), sizeof(instances)};
        for (int b = 0; b < 2; ++b)
        {
            GpuBufferDesc bd;
            bd.ByteWidth = sizes[b];
            bd.BindFlags = GPU_BIND_VERTEX_BUFFER;
            GpuSubresourceData init{data[b], 0, 0};
            ASSERT_EQ(m_Gpu.pDevice->CreateBuffer(&bd, &init, &buffers[b]), S_OK);
        }
        const std::uint32_t strides[2] = {8, sizeof(Instance)}, offsets[2] = {0, 0};
        Clear();
        GpuDeviceContext* ctx = m_Gpu.pContext;
        // The four corners as a strip form the square, and the two instances draw it twice.
        ctx->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleStrip);
        ctx->IASetInputLayout(pLayout);
        ctx->IASetVertexBuffers(0, 2, buffers, strides, offsets);
        ASSERT_EQ(pass->Apply(0, ctx), S_OK);
        ctx->DrawInstanced(4, 2, 0, 0);
        // Pixel (2, 2) lies in the top-left 4 by 4 quarter, (5, 5) in the bottom-right one, and
        // (5, 2) in the top-right one, which neither square covers.
        EXPECT_EQ(At(2, 2), (std::array<int, 4>{255, 0, 0, 255})) << technique << ": first instance, top left";
        EXPECT_EQ(At(5, 5), (std::array<int, 4>{0, 255, 0, 255})) << technique << ": second instance, bottom right";
        EXPECT_EQ(At(5, 2), (std::array<int, 4>{0, 0, 0, 0})) << technique;
        // ClearState also unbinds the target and the viewport, so both are set again for the next
        // technique.
        ctx->ClearState();
        ctx->OMSetRenderTargets(1, &m_pTarget->pView, nullptr);
        const GpuViewport viewport{0, 0, 8, 8, 0, 1};
        ctx->RSSetViewports(1, &viewport);
        for (GpuBuffer* b : buffers)
            GpuSafeRelease(b);
        GpuSafeRelease(pLayout);
    }
}

TEST_F(EffectIdiomsTest, NonSquareMatrixInputsReportOneElementPerRegister)
{
    auto effect = Compile(std::string(kFullScreen) + R"(
float4 RowsVS(row_major float4x3 m : TEXCOORD4) : SV_POSITION { return float4(m[0], 1); }
float4 ColumnsVS(float4x3 m : TEXCOORD4) : SV_POSITION { return float4(m[0], 1); }
technique11 Rows { pass { SetVertexShader(CompileShader(vs_4_0, RowsVS())); } }
technique11 Columns { pass { SetVertexShader(CompileShader(vs_4_0, ColumnsVS())); } }
)");
    ASSERT_TRUE(effect);
    // Row-major: four rows of three; column-major: three columns of four.
    const struct
    {
        const char* Technique;
        std::uint32_t Registers;
        std::uint8_t Mask;
    } cases[] = {{"Rows", 4, 0x7}, {"Columns", 3, 0xF}};
    for (const auto& c : cases)
    {
        EffectPassDesc desc;
        ASSERT_EQ(effect->GetTechniqueByName(c.Technique)->GetPassByIndex(0)->GetDesc(&desc), S_OK);
        const auto& params = desc.pIAInputSignature->Parameters;
        ASSERT_EQ(params.size(), c.Registers) << c.Technique;
        for (std::uint32_t i = 0; i < c.Registers; ++i)
        {
            // Semantic indices run on from the declared TEXCOORD4: 4, 5, 6, and for the rows also
            // 7.
            EXPECT_EQ(params[i].SemanticIndex, 4 + i) << c.Technique;
            EXPECT_EQ(params[i].Mask, c.Mask) << c.Technique;
        }
    }
}

// Stand-ins for the compiler process that hang or abort once they said they
// are ready: the effect fails with a message naming the file, the program
// goes on, and the real compiler takes the next effect.
TEST_F(EffectIdiomsTest, ACompilerThatHangsOrAbortsFailsTheEffectOnly)
{
    // The options are global to compilation. They are saved here and restored after the loop, so
    // later effects use the real compiler.
    const EffectCompileOptions saved = EffectCompilation::Options();
    // kill -ABRT $$ makes the shell abort itself. The nonsense case sends bytes that are no valid
    // message and then sleeps, so only the common wording is required.
    const struct
    {
        const char* What;
        const char* Script;
        const char* Fragment;
    } cases[] = {
        {"hangs", "exec sleep 30", "did not finish within 0.3 s while reading the effect"},
        {"aborts", "kill -ABRT $$", "crashed (Aborted) while reading the effect"},
        {"answers nonsense", "echo garbage >&3; exec sleep 30", "while reading the effect"},
    };
    for (const auto& c : cases)
    {
        EffectCompileOptions options = saved;
        // Caching is off, so each of the three rounds, which write the same source, is compiled
        // anew by the helper command.
        options.Cached = false;
        // The ready message first: kind 4, no payload.
        const std::string script = std::string("printf '\\004\\000\\000\\000\\000\\000\\000\\000' >&3; ") + c.Script;
        // The shell runs the script with "sh" as its $0, and the script writes its messages to
        // descriptor 3.
        options.HelperCommand = {"/bin/sh", "-c", script, "sh"};
        // The limit is 300 ms per step, which the hang message reports as 0.3 s; the 30 s sleep
        // outlasts it.
        options.StepTimeLimitMs = 300;
        EffectCompilation::SetOptions(options);
        HRESULT hr = S_OK;
        std::string errors;
        const fs::path path = Write("stand_in.fx", kGood);
        auto effect = Load(path, hr, errors);
        EXPECT_TRUE(FAILED(hr)) << c.What;
        // Each failure message names the file and the shader compiler before the case's own
        // detail.
        EXPECT_NE(errors.find(path.string() + ": error: the shader compiler"), std::string::npos) << c.What << ":\n"
                                                                                                  << errors;
        EXPECT_NE(errors.find(c.Fragment), std::string::npos) << c.What << ":\n" << errors;
    }
    EffectCompilation::SetOptions(saved);
    // With the saved options back, the real compiler must compile again.
    ExpectNextEffectCompiles("the stand-ins");
}
}

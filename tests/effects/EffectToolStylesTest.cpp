// Effect files written the way modelling tools and their exporters write
// them (small files of our own with the constructs such files use): they
// compile and draw; what the build leaves out is refused naming the
// construct, its file and line.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
// A full-screen triangle from the vertex id.
const char* kTriangle = R"fx(
float4 FullScreen(uint id)
{
    float2 t = float2((id == 1) ? 2.0 : 0.0, (id == 2) ? 2.0 : 0.0);
    return float4(t.x * 2 - 1, 1 - t.y * 2, 0.5, 1);
}
)fx";

// In the manner of a 3ds Max exporter: strings and annotations with UI
// metadata on everything, an untyped texture, defined semantics, register
// and packoffset bindings, a cbuffer and a tbuffer, state blocks with
// annotations, state arrays, a stencil state, static and global constants,
// loop and branch attributes, uniform parameters, a class, matrix swizzles
// and casts, numbered system-value semantics, and a vector passed for a
// scalar parameter.
const char* kMaxStyle = R"fx(
#define POS_SEMANTIC POSITION
#define MAX_LIGHTS 2
#pragma pack_matrix(column_major)
#pragma warning(disable : 3571)
string ParamID = "0x003";
string Description < string UIWidget = "None"; > = "Exported \"material";
string Notes = "two " "parts";
float Script : STANDARDSGLOBAL < string UIWidget = "none"; string ScriptClass = "object";
    string ScriptOrder = "standard"; string ScriptOutput = "color"; string Script = "Technique=Main;"; > = 0.8;
shared float4x4 gView : View < string UIWidget = "None"; >;
cbuffer cbPerObject : register(b0) < string UIName = "per object"; >
{
    row_major float4x4 gWorld : World < string UIWidget = "None"; >;
    float4 gTint : packoffset(c4) < string UIName = "Tint \"colour\" > hue"; string UIWidget = "Color"; > = float4(0.2, 0.6, 1, 1);
};
tbuffer tbLights : register(t4) { float4 gLightColours[MAX_LIGHTS]; };
texture gEnvironment < string UIName = "Cubemap"; string ResourceType = "Cube"; >;
Texture2D<float4> gDiffuseMap : register(t0) < string UIName = "Diffuse Map"; string ResourceType = "2D";
    int mipmaplevels = 0; >;
SamplerState gLinear : register(s0) < string UIName = "Linear"; > { Filter = MIN_MAG_MIP_LINEAR; AddressU = Wrap; AddressV = Clamp; };
RasterizerState NoCull < string UIName = "cull"; > { CullMode = NONE; FillMode = SOLID; };
BlendState Blends[2] = { { BlendEnable[0] = FALSE; }, { BlendEnable[0] = TRUE; SrcBlend = ONE; DestBlend = ONE; } };
DepthStencilState Stencilled { DepthEnable = FALSE; StencilEnable = TRUE; StencilReadMask = 0xFF;
    FrontFaceStencilFunc = ALWAYS; FrontFaceStencilPass = KEEP; BackFaceStencilFunc = ALWAYS; };
static const float kWeights[3] = { 0.25, 0.5, 0.25 };
const float kOne = 1.0;
class Shading { float3 Base; float3 Lit(float k) { return Base * k; } };
struct VSIn { float4 Position : POS_SEMANTIC; };
struct VSOut { float4 Position : SV_Position0; float2 UV : TEXCOORD0; };
VSOut VS(uint id : SV_VertexID, uniform float depth)
{
    VSOut o;
    o.Position = FullScreen(id);
    o.Position.x *= gWorld._11 * mul(float3(1, 0, 0), (float3x3)gWorld).x;
    o.Position.z = depth;
    o.UV = o.Position.xy;
    return o;
}
float Weight(float w) { return w; }
float4 PS(VSOut i, uniform bool tinted) : SV_Target0
{
    float total = 0;
    [unroll] for (int k = 0; k < 3; ++k) total += kWeights[k];
    [loop] for (int j = 0; j < MAX_LIGHTS; ++j) total += 0 * gLightColours[j].x;
    float3 c = float3(1, 1, 1);
    [branch] if (tinted) c = gTint.rgb;
    Shading s;
    s.Base = c;
    return float4(s.Lit(Weight(float3(total, 0, 0)) * kOne), 1);
}
technique11 Main < string Script = "Pass=p0;"; bool overridesDrawState = false; int isTransparent = 0; >
{
    pass p0 < string Script = "Draw=geometry;"; >
    {
        SetRasterizerState(NoCull);
        SetBlendState(Blends[0], float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
        SetDepthStencilState(Stencilled, 0);
        SetVertexShader(CompileShader(vs_5_0, VS(0.5)));
        SetGeometryShader(NULL);
        SetHullShader(NULL);
        SetDomainShader(NULL);
        SetPixelShader(CompileShader(ps_5_0, PS(true)));
    }
}
)fx";

// In the manner of a Maya exporter: UI annotations with field lists and
// limits, per-frame and per-object cbuffers with registers, brace
// initialisers, textures with macro-valued annotations, a multisampled
// texture, state blocks in mixed case, a front-face input, a vector passed
// for a scalar parameter and the techniques in a group.
const char* kMayaStyle = R"fx(
#ifndef _MAYA_
#define _MAYA_
#endif
#define NumberOfMipMaps 0
bool UseDiffuseMap < string UIGroup = "Diffuse"; string UIName = "Diffuse Map"; int UIOrder = 101; > = false;
float3 DiffuseColor : Diffuse < string UIGroup = "Diffuse"; string UIName = "Diffuse Color"; string UIWidget = "ColorPicker";
    int UIOrder = 102; > = {0.0f, 1.0f, 0.0f};
int DiffuseModel < string UIName = "Diffuse Model"; string UIFieldNames = "Lambert:Soften Diffuse:Blended Normal (Skin)";
    float UIMin = 0; float UIMax = 2; float UIStep = 1; > = 0;
float Opacity < string UIName = "Opacity"; float UIMin = 0.0; float UISoftMax = 1.0; float UIStep = 0.1; > = 1.0;
cbuffer UpdatePerFrame : register(b0)
{
    float4x4 viewPrj : ViewProjection < string UIWidget = "None"; >;
    float4x4 viewInv : ViewInverse < string UIWidget = "None"; >;
};
cbuffer UpdatePerObject : register(b1)
{
    float4x4 World : World < string UIWidget = "None"; >;
    int ClampDynamicLights < string UIWidget = "None"; > = {99};
};
Texture2D DiffuseTexture < string UIGroup = "Diffuse"; string ResourceName = ""; string UIWidget = "FilePicker";
    string UIName = "Diffuse Map"; string ResourceType = "2D"; int mipmaplevels = NumberOfMipMaps; int UIOrder = 103; int UVEditorOrder = 1; >;
Texture2DMS<float4, 4> TransparencyDepth;
SamplerState SamplerAnisoWrap { Filter = ANISOTROPIC; AddressU = Wrap; AddressV = Wrap; MaxAnisotropy = 16; };
RasterizerState NoCull { CullMode = None; };
BlendState PMAlphaBlending { AlphaToCoverageEnable = FALSE; BlendEnable[0] = TRUE; SrcBlend = ONE; DestBlend = INV_SRC_ALPHA;
    BlendOp = ADD; SrcBlendAlpha = ONE; DestBlendAlpha = INV_SRC_ALPHA; BlendOpAlpha = ADD; RenderTargetWriteMask[0] = 0x0F; };
struct SHADERDATA { float4 position : SV_Position; float4 worldPosition : TEXCOORD0; };
float3 lerpDiffuse(float amount, float3 from, float3 to) { return lerp(from, to, amount); }
SHADERDATA vp_main(uint id : SV_VertexID)
{
    SHADERDATA o;
    o.position = FullScreen(id);
    o.worldPosition = mul(o.position, World);
    return o;
}
float4 fp_main(SHADERDATA i, bool frontFace : SV_IsFrontFace) : SV_Target
{
    float3 diffuse = UseDiffuseMap ? DiffuseTexture.Sample(SamplerAnisoWrap, i.worldPosition.xy).rgb : DiffuseColor;
    float3 c = lerpDiffuse(float3(1, 0, 0) * Opacity, float3(1, 0, 0), diffuse);
    return float4(frontFace || !frontFace ? c : float3(0, 0, 0), Opacity);
}
fxgroup dx11
{
    technique11 TessellationOFF < bool overridesDrawState = false; int isTransparent = 3;
        string transparencyTest = "Opacity < 1.0 || (UseDiffuseMap && DiffuseMapUseAlpha)"; bool supportsAdvancedTransparency = true; >
    {
        pass p0 < string drawContext = "colorPass"; >
        {
            SetRasterizerState(NoCull);
            SetBlendState(PMAlphaBlending, float4(0.0f, 0.0f, 0.0f, 0.0f), 0xFFFFFFFF);
            SetVertexShader(CompileShader(vs_5_0, vp_main()));
            SetHullShader(NULL);
            SetDomainShader(NULL);
            SetGeometryShader(NULL);
            SetPixelShader(CompileShader(ps_5_0, fp_main()));
        }
    }
}
)fx";

// Each test writes its effect source to a temporary folder and loads it from disk, so diagnostics
// carry a real file path that the expectations can rebuild with Path.
class EffectToolStylesTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp stops the test body, so no test draws or compiles against a missing
    // context.
    void SetUp() override { ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context"; }

    // Writes text to name in the folder, clears errors and loads the file by its full path; errors
    // receives every diagnostic, warnings included, even when loading succeeds. The check that
    // success agrees with a non-null effect fails the test on either mismatch. The effect is
    // returned owned, and null on failure, so callers can test the result as a bool.
    std::unique_ptr<Effect> Load(const std::string& name, const std::string& text, std::string& errors)
    {
        // EXPECT rather than ASSERT, because ASSERT macros only work in functions returning void
        // and this one returns the effect.
        EXPECT_TRUE(m_Folder.Write(name, text));
        Effect* raw = nullptr;
        errors.clear();
        // CreateFromFile takes a wide path, hence wstring on the joined folder path.
        const HRESULT hr = Effect::CreateFromFile((m_Folder.Path() / name).wstring(), nullptr, &raw, &errors);
        EXPECT_EQ(SUCCEEDED(hr), raw != nullptr);
        return std::unique_ptr<Effect>(raw);
    }
    // Draws the full-screen triangle with technique 0 and reads the centre.
    static std::uint32_t Draw(Effect& effect)
    {
        TestGl().Reset();
        TestGl().Clear(0, 0, 0, 0);
        // If Apply fails the draw would run with whatever program was last bound, so its result is
        // checked first.
        EXPECT_EQ(S_OK, effect.GetTechniqueByIndex(0)->GetPassByIndex(0)->Apply(0, nullptr));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        return TestGl().Pixel(32, 32);
    }
    // Prefixes name with the folder path, giving the file name the way diagnostics print it.
    std::string Path(const std::string& name) const { return m_Folder.File(name); }

    // Holds the files Load writes for the duration of one test.
    TempFolder m_Folder;
};

TEST_F(EffectToolStylesTest, ExportedEffectsCompileAndDraw)
{
    // Set on the variable with semantic World in both sources. In the Max vertex shader, x is
    // scaled by gWorld._11 times mul(float3(1, 0, 0), (float3x3)gWorld).x, which is 1 * 1 with the
    // identity, so the triangle still covers the centre.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const struct
    {
        const char* Name;
        const char* Source;
        // Max: PS(true) takes gTint.rgb = (0.2, 0.6, 1), total = 0.25 + 0.5 + 0.25 + 0 = 1, Weight
        // takes the first component 1, so the colour is (51, 153, 255, 255) = 0x3399FFFF. Maya:
        // UseDiffuseMap is false, so DiffuseColor (0, 1, 0); lerp with amount 1 gives it; Opacity
        // 1 gives alpha 255; the blend onto a zero target leaves the source.
        std::uint32_t Pixel; // RGBA
        // Located in the combined source to compute the line the truncation warning must name.
        const char* Call;    // the call that passes a vector for a scalar
        const char* Function;
        // Each name must resolve to a valid variable, which the loop checks with IsValid.
        std::vector<const char*> Variables; // found by name, strings and the untyped texture too
    } cases[] = {
        {"max_style.fx",
         kMaxStyle,
         0x3399FFFFu,
         "Weight(float3",
         "Weight",
         {"ParamID", "Description", "Notes", "Script", "gView", "gWorld", "gTint", "gLightColours", "gEnvironment",
          "gDiffuseMap", "gLinear"}},
        {"maya_style.fx",
         kMayaStyle,
         0x00FF00FFu,
         "lerpDiffuse(float3",
         "lerpDiffuse",
         {"UseDiffuseMap", "DiffuseColor", "DiffuseModel", "Opacity", "viewPrj", "World", "ClampDynamicLights",
          "DiffuseTexture", "TransparencyDepth", "SamplerAnisoWrap"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::string errors;
        // The triangle helper is prepended, so line numbers count its lines too; the warning line
        // is computed from this same combined string.
        const std::string source = std::string(kTriangle) + c.Source;
        auto effect = Load(c.Name, source, errors);
        ASSERT_TRUE(effect) << errors;
        const std::size_t call = source.find(c.Call);
        ASSERT_NE(call, std::string::npos);
        // Newlines before the call plus one gives the 1-based line.
        const auto line = std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(call), '\n') + 1;
        // errors must equal exactly this one line, so any further warning or note fails the case.
        const std::string warning = Path(c.Name) + "(" + std::to_string(line) +
                                    "): warning: implicit truncation of vector type (an argument of '" + c.Function +
                                    "' is taken as its first component)\n";
        EXPECT_EQ(errors, warning);
        for (const char* name : c.Variables)
            EXPECT_TRUE(effect->GetVariableByName(name)->IsValid()) << name;
        // Both sources declare a matrix with semantic World (gWorld and World), so the lookup by
        // semantic reaches each one's world matrix.
        ASSERT_EQ(S_OK, effect->GetVariableBySemantic("World")->AsMatrix()->SetMatrix(identity));
        // The message operand runs only when the check fails, drawing again to print the actual
        // colour in hex.
        EXPECT_EQ(Draw(*effect), c.Pixel) << std::hex << Draw(*effect);
    }
    std::string errors;
    // The Max effect is loaded again outside the loop to check the untyped texture and the
    // technique description on their own.
    auto max = Load("max_style.fx", std::string(kTriangle) + kMaxStyle, errors);
    ASSERT_TRUE(max);
    // The untyped texture declaration must still give a shader-resource view of the variable.
    EXPECT_TRUE(max->GetVariableByName("gEnvironment")->AsShaderResource()->IsValid());
    // Binding no resource is accepted.
    EXPECT_EQ(max->GetVariableByName("gEnvironment")->AsShaderResource()->SetResource(nullptr), S_OK);
    EffectTechniqueDesc desc;
    ASSERT_EQ(max->GetTechniqueByName("Main")->GetDesc(&desc), S_OK);
    // Main declares a single pass, p0.
    EXPECT_EQ(desc.Passes, 1u);
}

// What the build leaves out is refused with its name, file and line; a
// construct the HLSL compiler cannot parse is quoted with the token it
// stopped at, not only its column.
TEST_F(EffectToolStylesTest, ConstructsLeftOutAreNamed)
{
    const std::string vs = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n";
    const std::string tech = "technique11 T { pass { SetVertexShader(CompileShader(vs_5_0, VS())); } }\n";
    const struct
    {
        // Also the file name the source is written under, which the expected diagnostic begins
        // with.
        const char* Name;
        std::string Source;
        // A substring the errors must contain. Path prefixes it with the folder, so it starts with
        // the full file path.
        std::string Fragment;
    } cases[] = {
        {"interface.fx", "interface ILight { float3 Colour(); };\n" + vs + tech,
         "interface.fx(1): error: interfaces (dynamic shader linkage) are not supported"},
        {"class.fx", vs + "class Sun : ILight { float3 Colour() { return 1; } };\n" + tech,
         "class.fx(2): error: classes that implement interfaces (dynamic shader linkage) are not supported"},
        {"hull.fx", vs + "technique11 T { pass {\n SetHullShader(CompileShader(hs_5_0, VS())); } }\n",
         "hull.fx(3): error: SetHullShader is not supported"},
        {"d3d9_sampler.fx",
         "texture t;\nsampler2D s = sampler_state { Texture = <t>;\n MinFilter = Linear; };\n" + vs + tech,
         "d3d9_sampler.fx(3): error: unknown sampler state 'MinFilter'"},
        {"parse.fx", vs + "float4 Odd() { return 1 +* 2; }\n" + tech, "parse.fx(2): error: HLSL parsing failed at '"},
        {"sampler_array.fx",
         vs + "Texture2D T;\nSamplerState SA[2];\n"
              "float4 PS(float4 p : SV_POSITION) : SV_TARGET { return T.Sample(SA[1], p.xy); }\n"
              "technique11 P { pass { SetVertexShader(CompileShader(vs_5_0, VS()));\n"
              "SetPixelShader(CompileShader(ps_5_0, PS())); } }\n",
         "sampler_array.fx(6): error: pixel shader 'PS' of pass 0 of technique 'P': arrays of sampler states are not "
         "supported (declare one sampler per state)"},
        {"struct_for_scalar.fx",
         vs + "struct S { float a; };\nfloat F(float x) { return x; }\nfloat4 G() { S s; s.a = 1; return F(s); }\n" +
             tech,
         "struct_for_scalar.fx:4: 'F' : no matching overloaded function found"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::string errors;
        // A refused construct must make the load fail and return no effect.
        EXPECT_FALSE(Load(c.Name, c.Source, errors));
        // parse.fx's fragment ends at the opening quote, so the token quoted after it is not fixed
        // by the test.
        EXPECT_NE(errors.find(Path(c.Fragment)), std::string::npos) << c.Fragment << " in:\n" << errors;
        // A refused load reports its error alone, with no warning line alongside it.
        EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
    }
}
}

/*
 * Tests that effect source is loaded through Effect::CreateFromMemory or CreateFromFile, then
 * checked through the techniques, passes, variables, casts and input signatures it exposes, and
 * through the error text it produces when loading fails. The fixture's SetUp requires a GL 4.5
 * context before any effect is built. Compile returns an owning pointer to a loaded effect, and
 * Failure returns the error text of a load that must fail. Several tests share the kTwoTechniques
 * source and each builds its own effect from it.
 */
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/effects/SpirvTranslator.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
class EffectObjectTest : public ::testing::Test
{
protected:
    // A fatal assertion here stops the test body from running, so no test tries to compile shaders
    // without a context.
    void SetUp() override { ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context"; }

    // Records a non-fatal failure with the error text when loading does not return S_OK. It still
    // returns the pointer, which may then be null, so callers ASSERT_TRUE on the result before
    // using it.
    static std::unique_ptr<Effect> Compile(const std::string& source)
    {
        Effect* effect = nullptr;
        std::string errors;
        EXPECT_EQ(S_OK, Effect::CreateFromMemory(source, "test.fx", nullptr, &effect, &errors)) << errors;
        return std::unique_ptr<Effect>(effect);
    }
    // Expects the load to fail and returns its error text. The HRESULT goes to pResult only when
    // the caller passes one.
    static std::string Failure(const std::string& source, HRESULT* pResult = nullptr)
    {
        // Starts the out pointer at a non-null value that is never dereferenced, so the null check
        // below proves a failed load writes null rather than leaving the pointer untouched.
        Effect* effect = reinterpret_cast<Effect*>(1);
        std::string errors;
        HRESULT hr = Effect::CreateFromMemory(source, "test.fx", nullptr, &effect, &errors);
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(effect, nullptr);
        if (pResult)
            *pResult = hr;
        return errors;
    }
};

// Shared source: semantics in mixed case, initialised vectors and scalars (gTint from a single
// value), an array of 8 matrices, a texture no shader samples, and two techniques. First has
// passes P0 and P1, and P1 has no pixel shader; Second is declared technique10 with one unnamed
// pass.
const char* kTwoTechniques = R"(
float4x4 gWorld : World;
float4x4 gWvp : WORLDVIEWPROJECTION;
float4 gColor = float4(0.25, 0.5, 0.75, 1);
float3 gTint = 2;
float gScale = -1.5f;
bool gEnabled = true;
int gCount = 3;
float4x4 gBones[8];
Texture2D gDiffuseMap;
Texture2D gNeverSampled;
SamplerState samLinear { Filter = MIN_MAG_MIP_LINEAR; };
struct VSIn { float3 pos : POSITION; float3 normal : NORMAL; float2 uv : TEXCOORD; };
struct VSOut { float4 pos : SV_POSITION; float2 uv : TEXCOORD; };
VSOut VS(VSIn i) { VSOut o; o.pos = mul(float4(i.pos, 1), gWvp) * gScale; o.uv = i.uv; return o; }
float4 PS(VSOut i) : SV_TARGET { return gDiffuseMap.Sample(samLinear, i.uv) * gColor; }
technique11 First { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(CompileShader(ps_4_0, PS())); }
                    pass P1 { SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(NULL); } }
technique10 Second { pass { SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(CompileShader(ps_4_0, PS())); } }
)";

// Out-of-range indices, wrong-case names and null names still return non-null objects, which
// report themselves invalid. Name lookup is case-sensitive here: "second" does not find Second.
TEST_F(EffectObjectTest, TechniquesAndPassesByIndexAndName)
{
    auto effect = Compile(kTwoTechniques);
    ASSERT_TRUE(effect);
    EffectDesc desc;
    effect->GetDesc(&desc);
    EXPECT_EQ(desc.Techniques, 2u);
    // Each row pairs a lookup result with what it must report. Name and Passes are only checked
    // for valid rows.
    const struct
    {
        EffectTechnique* Technique;
        bool Valid;
        const char* Name;
        std::uint32_t Passes;
    } cases[] = {
        {effect->GetTechniqueByIndex(0), true, "First", 2},
        {effect->GetTechniqueByIndex(1), true, "Second", 1},
        {effect->GetTechniqueByName("Second"), true, "Second", 1},
        {effect->GetTechniqueByIndex(2), false, nullptr, 0},
        {effect->GetTechniqueByName("second"), false, nullptr, 0},
        {effect->GetTechniqueByName(nullptr), false, nullptr, 0},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.Technique, nullptr);
        EXPECT_EQ(c.Technique->IsValid(), c.Valid);
        EffectTechniqueDesc td;
        // GetDesc succeeds exactly when the technique is valid.
        EXPECT_EQ(SUCCEEDED(c.Technique->GetDesc(&td)), c.Valid);
        if (c.Valid)
        {
            EXPECT_STREQ(td.Name, c.Name);
            EXPECT_EQ(td.Passes, c.Passes);
        }
        // An invalid technique hands out invalid passes, which do nothing.
        EffectPass* pass = c.Technique->GetPassByIndex(0);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(pass->IsValid(), c.Valid);
        EffectShaderDesc sd;
        EXPECT_EQ(SUCCEEDED(pass->GetVertexShaderDesc(&sd)), c.Valid);
        if (!c.Valid)
        {
            // Applying an invalid pass fails with E_FAIL instead of binding anything.
            EXPECT_EQ(pass->Apply(0, nullptr), E_FAIL);
        }
    }
    // First has two passes, so index 2 is one past the end.
    EXPECT_FALSE(effect->GetTechniqueByIndex(0)->GetPassByIndex(2)->IsValid());
    EXPECT_TRUE(effect->GetTechniqueByIndex(0)->GetPassByName("P1")->IsValid());
    EXPECT_FALSE(effect->GetTechniqueByIndex(0)->GetPassByName("P2")->IsValid());
}

// Semantic lookup ignores case: "World" and "WORLD" both find gWorld, and "WorldViewProjection"
// matches the declared WORLDVIEWPROJECTION. Each As* cast returns an object whose IsValid tells
// whether the cast applies.
TEST_F(EffectObjectTest, VariablesByNameAndSemanticWithTheirCasts)
{
    auto effect = Compile(kTwoTechniques);
    ASSERT_TRUE(effect);
    const struct
    {
        EffectVariable* Variable;
        const char* Name;
        // Expected validity of the matrix, vector, scalar and shader-resource casts for the
        // variable. A float4 and a float pass both the vector and the scalar cast, and the sampler
        // passes none of the four.
        bool Matrix, Vector, Scalar, Resource;
    } cases[] = {
        {effect->GetVariableBySemantic("World"), "gWorld", true, false, false, false},
        {effect->GetVariableBySemantic("WORLD"), "gWorld", true, false, false, false},
        {effect->GetVariableBySemantic("WorldViewProjection"), "gWvp", true, false, false, false},
        {effect->GetVariableByName("gColor"), "gColor", false, true, true, false},
        {effect->GetVariableByName("gScale"), "gScale", false, true, true, false},
        {effect->GetVariableByName("gBones"), "gBones", true, false, false, false},
        {effect->GetVariableByName("gDiffuseMap"), "gDiffuseMap", false, false, false, true},
        // Declared but optimised out of every shader: still a variable.
        {effect->GetVariableByName("gNeverSampled"), "gNeverSampled", false, false, false, true},
        {effect->GetVariableByName("samLinear"), "samLinear", false, false, false, false},
    };
    for (const auto& c : cases)
    {
        // The variable name is streamed with each failure so a broken row can be identified.
        ASSERT_TRUE(c.Variable->IsValid()) << c.Name;
        EffectVariableDesc d;
        ASSERT_EQ(S_OK, c.Variable->GetDesc(&d));
        EXPECT_STREQ(d.Name, c.Name);
        EXPECT_EQ(c.Variable->AsMatrix()->IsValid(), c.Matrix) << c.Name;
        EXPECT_EQ(c.Variable->AsVector()->IsValid(), c.Vector) << c.Name;
        EXPECT_EQ(c.Variable->AsScalar()->IsValid(), c.Scalar) << c.Name;
        EXPECT_EQ(c.Variable->AsShaderResource()->IsValid(), c.Resource) << c.Name;
    }
    EffectVariableDesc bones;
    effect->GetVariableByName("gBones")->GetDesc(&bones);
    // The array variable reports its element count, 8 as declared.
    EXPECT_EQ(bones.Elements, 8u);
}

// Handles taken from an effect are used after the effect is destroyed, so invalid objects must not
// depend on it.
TEST_F(EffectObjectTest, MissingVariablesAcceptEverySetHarmlessly)
{
    // Declared outside the inner scope so they stay in use once the unique_ptr has freed the
    // effect.
    EffectMatrixVariable* matrix = nullptr;
    EffectScalarVariable* wrongKind = nullptr;
    {
        auto effect = Compile(kTwoTechniques);
        ASSERT_TRUE(effect);
        EffectVariable* missing = effect->GetVariableByName("gMissing");
        ASSERT_NE(missing, nullptr);
        EXPECT_FALSE(missing->IsValid());
        EXPECT_FALSE(effect->GetVariableBySemantic("ViewInverse")->IsValid());
        EXPECT_FALSE(effect->GetVariableBySemantic(nullptr)->IsValid());
        EXPECT_FALSE(effect->GetVariableByName(nullptr)->IsValid());
        // A cast of an invalid variable is itself invalid.
        matrix = missing->AsMatrix();
        // A matrix viewed as a scalar is an invalid object even though the variable itself exists.
        wrongKind = effect->GetVariableByName("gWorld")->AsScalar();
    }
    // The handles outlive the effect: invalid objects belong to no effect.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(matrix->IsValid());
    // Every setter on an invalid object returns E_FAIL, including chained casts and a null
    // resource.
    EXPECT_EQ(matrix->SetMatrix(m), E_FAIL);
    EXPECT_EQ(matrix->SetMatrixArray(m, 0, 1), E_FAIL);
    EXPECT_EQ(matrix->AsVector()->SetFloatVector(m), E_FAIL);
    EXPECT_EQ(matrix->AsShaderResource()->SetResource(nullptr), E_FAIL);
    EXPECT_EQ(wrongKind->SetFloat(1.0f), E_FAIL);
    EXPECT_EQ(wrongKind->SetBool(true), E_FAIL);
}

// Initial values declared in the source are readable before any set, and array and raw writes are
// bounded by the variable's size.
TEST_F(EffectObjectTest, DeclaredInitialValuesAndRangeChecks)
{
    auto effect = Compile(kTwoTechniques);
    ASSERT_TRUE(effect);
    float v[4] = {};
    ASSERT_EQ(S_OK, effect->GetVariableByName("gColor")->AsVector()->GetFloatVector(v));
    EXPECT_EQ(v[0], 0.25f);
    EXPECT_EQ(v[3], 1.0f);
    ASSERT_EQ(S_OK, effect->GetVariableByName("gTint")->AsVector()->GetFloatVector(v));
    // gTint is a float3 initialised with 2, so component 2 reads back 2 as well.
    EXPECT_EQ(v[2], 2.0f) << "one value fills every component";
    float scale = 0;
    effect->GetVariableByName("gScale")->AsScalar()->GetFloat(&scale);
    EXPECT_EQ(scale, -1.5f);
    bool enabled = false;
    effect->GetVariableByName("gEnabled")->AsScalar()->GetBool(&enabled);
    EXPECT_TRUE(enabled);
    std::int32_t count = 0;
    effect->GetVariableByName("gCount")->AsScalar()->GetInt(&count);
    EXPECT_EQ(count, 3);

    // Arrays take what fits and refuse what does not.
    float bones[9 * 16] = {};
    EffectMatrixVariable* b = effect->GetVariableByName("gBones")->AsMatrix();
    // Bounds are checked as offset plus count against the 8 elements: 0+8 and 7+1 fit, while 0+9
    // and 8+1 exceed 8 and fail.
    EXPECT_EQ(S_OK, b->SetMatrixArray(bones, 0, 8));
    EXPECT_EQ(S_OK, b->SetMatrixArray(bones, 7, 1));
    EXPECT_EQ(E_FAIL, b->SetMatrixArray(bones, 0, 9));
    EXPECT_EQ(E_FAIL, b->SetMatrixArray(bones, 8, 1));
    // A null source pointer fails even when the range fits.
    EXPECT_EQ(E_FAIL, b->SetMatrixArray(nullptr, 0, 1));
    // The raw range is byte offset plus byte count against 16 bytes for gColor: 4+16=20 is too
    // long, and 4+12=16 fits exactly.
    EXPECT_EQ(E_FAIL, effect->GetVariableByName("gColor")->SetRawValue(v, 4, 16));
    EXPECT_EQ(S_OK, effect->GetVariableByName("gColor")->SetRawValue(v, 4, 12));
}

// The input signature lists the vertex shader's inputs in declaration order, including an input
// the shader never reads.
TEST_F(EffectObjectTest, VertexInputSignatureFollowsTheDeclaration)
{
    // SV_VertexID comes from the pipeline and is absent from the expected list, so technique A
    // expects 6 entries for 7 inputs. The extra BLENDWEIGHTS parameter follows the struct members.
    auto effect = Compile(R"(
struct VSIn
{
    float3 Position : POSITION;
    float3 Normal : NORMAL;      // not read by the shader, still in the signature
    float2 TexCoord : TEXCOORD;
    float4 Color : color1;
    int4 Bones : BLENDINDICES;
    uint Id : SV_VertexID;       // fed by the pipeline, not by a buffer
};
float4 VS(VSIn i, float4 w : BLENDWEIGHTS) : SV_POSITION { return float4(i.Position, i.TexCoord.x) + i.Color + w; }
float4 VS2(float2 p : position, float4x4 inst : TEXCOORD4) : SV_POSITION { return mul(float4(p, 0, 1), inst); }
technique11 A { pass { SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(NULL); } }
technique11 B { pass { SetVertexShader(CompileShader(vs_5_0, VS2())); SetPixelShader(NULL); } }
)");
    ASSERT_TRUE(effect);
    struct Element
    {
        const char* Name;
        std::uint32_t Index;
        std::uint8_t Mask;
        EffectComponentType Type;
    };
    // Checks the entry count and each entry in order, then checks that the index one past the last
    // entry returns E_FAIL.
    auto check = [](EffectPass* pass, std::initializer_list<Element> expected)
    {
        EffectShaderDesc sd;
        ASSERT_EQ(S_OK, pass->GetVertexShaderDesc(&sd));
        ASSERT_EQ(sd.NumInputSignatureEntries, expected.size());
        std::uint32_t i = 0;
        for (const Element& e : expected)
        {
            EffectSignatureElement d;
            ASSERT_EQ(S_OK, pass->GetInputSignatureElementDesc(i, &d));
            EXPECT_STREQ(d.SemanticName, e.Name) << i;
            EXPECT_EQ(d.SemanticIndex, e.Index) << i;
            EXPECT_EQ(d.Mask, e.Mask) << i;
            EXPECT_EQ(d.ComponentType, e.Type) << i;
            ++i;
        }
        EffectSignatureElement d;
        EXPECT_EQ(E_FAIL, pass->GetInputSignatureElementDesc(i, &d));
    };
    // Masks follow the component count: float2 gives 3, float3 gives 7, float4 and int4 give 15.
    // The semantic "color1" is split into name "color" and index 1.
    const EffectComponentType F = EffectComponentType::Float32;
    check(effect->GetTechniqueByName("A")->GetPassByIndex(0), {{"POSITION", 0, 7, F},
                                                               {"NORMAL", 0, 7, F},
                                                               {"TEXCOORD", 0, 3, F},
                                                               {"color", 1, 15, F},
                                                               {"BLENDINDICES", 0, 15, EffectComponentType::SInt32},
                                                               {"BLENDWEIGHTS", 0, 15, F}});
    // Names keep their letter case; a matrix input takes one element per row.
    check(effect->GetTechniqueByName("B")->GetPassByIndex(0), {{"position", 0, 3, F},
                                                               {"TEXCOORD", 4, 15, F},
                                                               {"TEXCOORD", 5, 15, F},
                                                               {"TEXCOORD", 6, 15, F},
                                                               {"TEXCOORD", 7, 15, F}});
}

// Each broken source must fail, and its error text must contain the fragment naming the file, the
// line and the cause.
TEST_F(EffectObjectTest, BrokenEffectsReportFileLineAndReason)
{
    const std::string vs = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n";
    const struct
    {
        std::string Source;
        const char* Fragment;
    } cases[] = {
        {vs + "float4 PS() : SV_TARGET { return undefinedThing; }\n"
              "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS()));"
              " SetPixelShader(CompileShader(ps_4_0, PS())); } }",
         "test.fx:2"},
        {vs + "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, Missing())); } }", "Missing"},
        {vs + "technique11 T { pass { SetVertexShader(CompileShader(ps_4_0, VS())); } }", "test.fx(2): error: profile"},
        {vs + "technique11 T { pass { SetRasterizerState(Nowhere); } }", "test.fx(2): error: undeclared rasterizer"},
        {vs + "RasterizerState R { CullMode = SIDEWAYS; };", "test.fx(2): error: unknown value 'SIDEWAYS'"},
        {vs + "BlendState B { Wobble = 1; };", "test.fx(2): error: unknown blend state 'Wobble'"},
        {vs + "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS(1))); } }",
         "test.fx(2): error: entry point 'VS' has 0 uniform parameters, 1 argument given"},
        {vs + "technique11 T { pass { CullMode = None; } }", "unsupported pass statement"},
        {vs + "technique11 T { pass {\n SetVertexShader(CompileShader(vs_4_0, VS()));", "'}' expected"},
        {vs + "\n#include \"does/not/exist.fxh\"\n", "does/not/exist.fxh"},
        {vs + "technique11 T { pass { SetPixelShader(NULL); SetGeometryShader(CompileShader(gs_4_0, VS())); } }",
         "no vertex shader"},
    };
    for (const auto& c : cases)
    {
        // Failure has already checked that the HRESULT failed and that the out pointer is null.
        std::string errors = Failure(c.Source);
        EXPECT_NE(errors.find(c.Fragment), std::string::npos) << "expected '" << c.Fragment << "' in:\n" << errors;
    }
    Effect* effect = nullptr;
    // A missing file maps to the Win32 file-not-found HRESULT. A null error-string pointer is
    // accepted.
    EXPECT_EQ(Effect::CreateFromFile(L"Resources/Effects/NoSuchFile.fx", nullptr, &effect, nullptr),
              HResultFromWin32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(effect, nullptr);
}

// A file with several faults names each of them, once, with its line.
TEST_F(EffectObjectTest, EveryFaultOfAFileIsReportedWithItsLine)
{
    const std::string vs = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n";
    const struct
    {
        const char* What;
        std::string Source;
        std::vector<std::string> Errors;
    } cases[] = {
        {"three faults of the effect syntax",
         vs + "RasterizerState R\n{\n    Wobble = TRUE;\n    CullMode = NONE;\n};\n"
              "technique11 T\n{\n    pass P0\n    {\n        SetBlendState(Missing, float4(0, 0, 0, 0), 0xFFFFFFFF);\n"
              "        SetVertexShader(CompileShader(vs_4_0, VS()));\n        SetRenderTargets(1);\n    }\n}\n",
         {"test.fx(4): error: unknown rasterizer state 'Wobble'",
          "test.fx(11): error: undeclared blend state 'Missing'",
          "test.fx(13): error: unsupported pass statement 'SetRenderTargets'"}},
        {"three passes that name shaders wrongly",
         vs + "technique11 T\n{\n    pass A { SetVertexShader(CompileShader(vs_4_0, Missing())); }\n"
              "    pass B { SetVertexShader(CompileShader(ps_4_0, VS())); }\n"
              "    pass C { SetVertexShader(CompileShader(vs_4_0, VS(1))); }\n}\n",
         {"test.fx(4): error: entry point 'Missing' not found", "test.fx(5): error: profile 'ps_4_0'",
          "test.fx(6): error: entry point 'VS' has 0 uniform parameters"}},
    };
    for (const auto& c : cases)
    {
        const std::string errors = Failure(c.Source);
        for (const std::string& fragment : c.Errors)
        {
            // Searching again from one past the first match shows each fault is reported exactly
            // once.
            const std::size_t at = errors.find(fragment);
            EXPECT_NE(at, std::string::npos) << c.What << ": expected '" << fragment << "' in:\n" << errors;
            EXPECT_EQ(errors.find(fragment, at + 1), std::string::npos) << c.What << ": twice:\n" << errors;
        }
    }

    // Faults past a bound are not listed one by one.
    std::string many = vs;
    for (int i = 0; i < 50; ++i)
        many += "BlendState B" + std::to_string(i) + " { Wobble = 1; };\n";
    const std::string errors = Failure(many);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 21) << errors;
    EXPECT_NE(errors.find("test.fx(21): error: 20 errors, the rest of the file is not read"), std::string::npos)
        << errors;
}

// A fault found behind the front end (the SPIR-V and GL compilers know
// neither the file nor the pass) names the pass's place and its shaders.
TEST_F(EffectObjectTest, FaultsBehindTheFrontEndNameTheTechniquePassAndEntryPoint)
{
    const std::string errors =
        Failure("struct V { float4 pos : SV_POSITION; float2 uv : TEXCOORD0; };\n"
                "V VS(float3 p : POSITION) { V o; o.pos = float4(p, 1); o.uv = p.xy; return o; }\n"
                "float4 PS(float4 pos : SV_POSITION, float4 uv : TEXCOORD0) : SV_TARGET { return uv; }\n"
                "technique11 Lit\n{\n    pass Base\n    {\n        SetVertexShader(CompileShader(vs_4_0, VS()));\n"
                "        SetPixelShader(CompileShader(ps_4_0, PS()));\n    }\n}\n");
    EXPECT_NE(errors.find("test.fx(8): error: pass 'Base' of technique 'Lit' (vertex shader 'VS', pixel shader 'PS'): "
                          "GL link: "),
              std::string::npos)
        << errors;

    // Calls the translator directly with a four-word module, which it must reject.
    std::string translated;
    SpirvBindings bindings;
    SpirvStage stage;
    const FxStagePlace place{"lit.fx", 12, "pixel shader 'PS' of pass 'Base' of technique 'Lit'"};
    // FxStagePlace carries the file, line and description that begin the translator's error line.
    EXPECT_FALSE(
        SpirvTranslator::Translate({0x07230203u, 0x10000u, 0, 1}, FxStage::Pixel, place, bindings, stage, translated));
    // rfind with position 0 only matches at the start, so this is a prefix test on the message.
    EXPECT_EQ(translated.rfind("lit.fx(12): error: pixel shader 'PS' of pass 'Base' of technique 'Lit': SPIR-V ", 0),
              0u)
        << translated;
    // The translator's failure is reported as a single line.
    EXPECT_EQ(std::count(translated.begin(), translated.end(), '\n'), 1) << translated;
}

// Untrusted files: whatever they hold, loading reports or succeeds, never crashes.
TEST_F(EffectObjectTest, HostileFilesNeverCrash)
{
    // The sources cover huge array sizes, out-of-range numbers, a huge #line value, cut-off input,
    // an unterminated comment, a pass with no shaders, unbalanced braces and empty text.
    const std::string vs = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n";
    const std::string tech = "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";
    const std::string cases[] = {
        "float4x4 gHuge[4000000000];\n" + vs + tech,
        "float gBig = 1e400; int gInt = 99999999999999; uint gNeg = -5;\n" + vs + tech,
        "float4 VS(float3 p : TEXCOORD99999999999999999999) : SV_POSITION { return float4(p, 1); }\n" + tech,
        vs + "RasterizerState R { DepthBias = 1e30; };\nBlendState B { RenderTargetWriteMask[0] = 1e12; };\n" + tech,
        vs + "SamplerState S { MaxAnisotropy = -1e30; BorderColor = float4(1, 2); };\n" + tech,
        vs + "technique11 T { pass { SetDepthStencilState(NULL, 1e99); SetBlendState(NULL, 7, -1); } }\n",
        "#line 99999999999999999999\n" + vs + tech,
        vs + "technique11 { pass { SetVertexShader(CompileShader(vs_4_0, VS(",
        vs + "/* unterminated comment",
        vs + "struct S { float a : A; }; S gS; float gTail[] = {1, 2};\n" + tech,
        "technique11 T { pass { } }",
        "{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{",
        "",
    };
    for (const std::string& source : cases)
    {
        Effect* raw = nullptr;
        std::string errors;
        HRESULT hr = Effect::CreateFromMemory(source, "hostile.fx", nullptr, &raw, &errors);
        std::unique_ptr<Effect> effect(raw);
        // The returned pointer must be non-null exactly when the HRESULT reports success.
        EXPECT_EQ(SUCCEEDED(hr), effect != nullptr) << source;
        // A failed load must explain itself with some error text.
        EXPECT_TRUE(SUCCEEDED(hr) || !errors.empty()) << source;
    }
}

// main.fx includes sub/common.fxh, whose own include of "shader.fxh" must resolve inside sub/,
// next to the including file.
TEST_F(EffectObjectTest, IncludesResolveRelativeToTheIncludingFile)
{
    TempFolder dir;
    // The TECHNIQUE macro used on main.fx's second line is defined inside the include, so macros
    // cross include boundaries.
    ASSERT_TRUE(dir.Write("main.fx", "#include \"sub/common.fxh\"\nTECHNIQUE(Included)\n"));
    ASSERT_TRUE(dir.Write("sub/common.fxh",
                          "#include \"shader.fxh\"\n"
                          "#define TECHNIQUE(n) technique11 n { pass { "
                          "SetVertexShader(CompileShader(vs_4_0, VS())); SetPixelShader(NULL); } }\n"));
    ASSERT_TRUE(dir.Write("sub/shader.fxh",
                          "float gFromInclude = 4;\n"
                          "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, gFromInclude); }\n"));
    Effect* raw = nullptr;
    std::string errors;
    // CreateFromFile takes a wide path, built here from the temporary folder.
    HRESULT hr = Effect::CreateFromFile((dir.Path() / "main.fx").wstring(), nullptr, &raw, &errors);
    std::unique_ptr<Effect> effect(raw);
    ASSERT_EQ(hr, S_OK) << errors;
    EXPECT_TRUE(effect->GetTechniqueByName("Included")->IsValid());
    float value = 0;
    // gFromInclude's initial value of 4 comes from the second-level include.
    effect->GetVariableByName("gFromInclude")->AsScalar()->GetFloat(&value);
    EXPECT_EQ(value, 4.0f);
}
}

// Struct variables: their bytes are laid out as a constant buffer holds
// them, whole structs and arrays of them go in with SetRawValue, members and
// elements are reached one by one, and every value reaches the shader.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/effects/FxPacking.h"
#include "platform/effects/FxParser.h"
#include "tests/effects/FullScreenHlsl.h"
#include "tests/effects/GlTestContext.h"

#include <array>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// With an int among the globals they stay a uniform buffer; floats only are
// flattened to a vec4 array: both layouts are fed.
const char* kSource = R"(
#ifdef BUFFERED
int gOne = 1;
#else
static const int gOne = 1;
#endif
struct Material { float4 Ambient; float4 Diffuse; float3 Specular; float Power; };
struct Light { float3 Direction; float2 Range; float Kind; float3x3 Turn; float Strength; };
struct Nest { float Pad; Material Inner; float Last; };
Material gMaterial;
Material gDefault = { float4(0, 0, 0, 1), float4(0.25, 0.5, 0.75, 1), float3(1, 0.5, 0.25), 2 };
Light gLights[2];
float gAfter;
Nest gNest;
float4 PS(VSOut i, uniform int which) : SV_TARGET
{
    if (which == 0) return gMaterial.Diffuse;
    if (which == 1) return float4(gMaterial.Specular, gMaterial.Power);
    if (which == 2) return float4(gLights[1].Range, gLights[1].Kind, gLights[1].Strength);
    if (which == 3) return float4(mul(float3(0, 1, 0), gLights[0].Turn), 1);
    return float4(gAfter * gOne, gNest.Pad, gNest.Inner.Power, gNest.Last);
}
#define PASS(n) pass { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, FullScreenVS())); \
    SetPixelShader(CompileShader(ps_4_0, PS(n))); }
technique11 Diffuse { PASS(0) }
technique11 Specular { PASS(1) }
technique11 SecondLight { PASS(2) }
technique11 Turn { PASS(3) }
technique11 Tail { PASS(4) }
)";

// The C++ twins of the HLSL structs, as a constant buffer packs them: a
// float2 that would straddle a register moves to the next; a column-major
// float3x3 takes three registers, one per column, and the float after it
// fills the last one.
struct Material
{
    float Ambient[4];
    float Diffuse[4];
    float Specular[3];
    float Power;
};
struct Light
{
    float Direction[3];
    float Pad0;
    float Range[2];
    float Kind;
    float Pad1;
    float TurnColumn0[4]; // Turn[row][0] for the three rows, then padding
    float TurnColumn1[4];
    float TurnColumn2[3];
    float Strength;
};
static_assert(sizeof(Material) == 48 && sizeof(Light) == 80);

class EffectStructTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
        Effect* raw = nullptr;
        std::string errors;
        const std::string source = std::string(GetParam() ? "#define BUFFERED\n" : "") + kFullScreen + kSource;
        ASSERT_EQ(S_OK, Effect::CreateFromMemory(source, "structs.fx", nullptr, &raw, &errors)) << errors;
        m_pEffect.reset(raw);
    }
    // The colour the technique draws, as 0..255 values.
    std::array<int, 4> Drawn(const char* technique)
    {
        TestGl().Reset();
        TestGl().Clear(0, 0, 0, 0);
        EXPECT_EQ(S_OK, m_pEffect->GetTechniqueByName(technique)->GetPassByIndex(0)->Apply(0, nullptr)) << technique;
        glDrawArrays(GL_TRIANGLES, 0, 3);
        const std::uint32_t p = TestGl().Pixel(8, 8);
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    static void ExpectNear(const std::array<int, 4>& drawn, const std::array<int, 4>& expected, const char* what)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(drawn[i], expected[i], 1) << what << ", component " << i;
    }
    EffectVariable* Variable(const char* name) { return m_pEffect->GetVariableByName(name); }

    std::unique_ptr<Effect> m_pEffect;
};

TEST_P(EffectStructTest, AWholeStructByRawValueAndItsMembersOneByOneReachTheShader)
{
    EffectVariable* material = Variable("gMaterial");
    EffectVariableDesc desc;
    ASSERT_EQ(S_OK, material->GetDesc(&desc));
    EXPECT_EQ(desc.Class, EffectVariableClass::Struct);
    EXPECT_EQ(desc.Members, 4u);

    const Material m = {{0, 0, 0, 1}, {0.25f, 0.5f, 0.75f, 1}, {1, 0.5f, 0.25f}, 0};
    ASSERT_EQ(S_OK, material->SetRawValue(&m, 0, sizeof(m)));
    ExpectNear(Drawn("Diffuse"), {64, 128, 191, 255}, "whole struct");
    ExpectNear(Drawn("Specular"), {255, 128, 64, 0}, "whole struct");

    const float diffuse[4] = {1, 0, 0.5f, 1};
    ASSERT_EQ(S_OK, material->GetMemberByName("Diffuse")->AsVector()->SetFloatVector(diffuse));
    ASSERT_EQ(S_OK, material->GetMemberByIndex(3)->AsScalar()->SetFloat(0.5f));
    ExpectNear(Drawn("Diffuse"), {255, 0, 128, 255}, "member by name");
    ExpectNear(Drawn("Specular"), {255, 128, 64, 128}, "member by index");

    // A struct's initial values fill its members in order.
    Material initial = {};
    ASSERT_EQ(S_OK, Variable("gDefault")->GetRawValue(&initial, 0, sizeof(initial)));
    EXPECT_EQ(initial.Diffuse[2], 0.75f);
    EXPECT_EQ(initial.Specular[1], 0.5f);
    EXPECT_EQ(initial.Power, 2.0f);

    // The members wrote the struct's bytes where the raw value has them.
    Material back = {};
    ASSERT_EQ(S_OK, material->GetRawValue(&back, 0, sizeof(back)));
    EXPECT_EQ(back.Diffuse[2], 0.5f);
    EXPECT_EQ(back.Power, 0.5f);
    EXPECT_EQ(back.Specular[0], 1.0f);
}

TEST_P(EffectStructTest, AnArrayOfStructsByRawValueAndByElementReachesTheShader)
{
    EffectVariable* lights = Variable("gLights");
    Light l[2] = {};
    // Turn of light 0: row 1 is (0.75, 0.5, 0.25), kept column by column.
    l[0].TurnColumn0[1] = 0.75f;
    l[0].TurnColumn1[1] = 0.5f;
    l[0].TurnColumn2[1] = 0.25f;
    l[1].Range[0] = 0.25f;
    l[1].Range[1] = 0.5f;
    l[1].Kind = 0.75f;
    l[1].Strength = 1;
    ASSERT_EQ(S_OK, lights->SetRawValue(l, 0, sizeof(l)));
    EXPECT_EQ(E_FAIL, lights->SetRawValue(l, 4, sizeof(l))) << "past the end";
    ExpectNear(Drawn("SecondLight"), {64, 128, 191, 255}, "raw array");
    ExpectNear(Drawn("Turn"), {191, 128, 64, 255}, "matrix member from raw bytes");

    // Members are reached through an element; the array itself has none.
    EXPECT_FALSE(lights->GetMemberByName("Kind")->IsValid());
    EXPECT_FALSE(lights->GetElement(2)->IsValid());
    EffectVariable* second = lights->GetElement(1);
    ASSERT_EQ(S_OK, second->GetMemberByName("Kind")->AsScalar()->SetFloat(0.25f));
    const float range[2] = {1, 0};
    ASSERT_EQ(S_OK, second->GetMemberByName("Range")->AsVector()->SetFloatVector(range));
    ExpectNear(Drawn("SecondLight"), {255, 0, 64, 255}, "members of an element");

    // A matrix member takes the CPU's row-major matrix, like any matrix.
    float turn[16] = {};
    turn[4] = 0.25f; // row 1
    turn[5] = 1;
    turn[6] = 0.5f;
    ASSERT_EQ(S_OK, lights->GetElement(0)->GetMemberByName("Turn")->AsMatrix()->SetMatrix(turn));
    ExpectNear(Drawn("Turn"), {64, 255, 128, 255}, "matrix member");
    Light back[2] = {};
    ASSERT_EQ(S_OK, lights->GetRawValue(back, 0, sizeof(back)));
    EXPECT_EQ(back[0].TurnColumn0[1], 0.25f);
    EXPECT_EQ(back[0].TurnColumn2[1], 0.5f);
    EXPECT_EQ(back[1].Kind, 0.25f);
}

TEST_P(EffectStructTest, NestedStructsAndTheValuesAfterThemKeepTheirPlaces)
{
    // Nest: Pad at 0, Inner on the next register (16 to 64), Last on the
    // register after the struct (64); 68 bytes, the last register unpadded.
    EffectVariable* nest = Variable("gNest");
    ASSERT_EQ(S_OK, nest->GetMemberByName("Pad")->AsScalar()->SetFloat(0.25f));
    ASSERT_EQ(S_OK, nest->GetMemberByName("Inner")->GetMemberByName("Power")->AsScalar()->SetFloat(0.5f));
    ASSERT_EQ(S_OK, nest->GetMemberByName("Last")->AsScalar()->SetFloat(0.75f));
    ASSERT_EQ(S_OK, Variable("gAfter")->AsScalar()->SetFloat(1));
    float bytes[17] = {};
    ASSERT_EQ(S_OK, nest->GetRawValue(bytes, 0, sizeof(bytes)));
    EXPECT_EQ(bytes[0], 0.25f);
    EXPECT_EQ(bytes[15], 0.5f);
    EXPECT_EQ(bytes[16], 0.75f);
    EXPECT_EQ(E_FAIL, nest->GetRawValue(bytes, 4, sizeof(bytes)));
    ExpectNear(Drawn("Tail"), {255, 64, 128, 191}, "nested members");

    Material inner = {};
    inner.Power = 1;
    ASSERT_EQ(S_OK, nest->GetMemberByName("Inner")->SetRawValue(&inner, 0, sizeof(inner)));
    EXPECT_EQ(E_FAIL, nest->GetMemberByName("Inner")->SetRawValue(&inner, 16, sizeof(inner)));
    ExpectNear(Drawn("Tail"), {255, 64, 255, 191}, "a nested struct by raw value");
}

INSTANTIATE_TEST_SUITE_P(Layouts, EffectStructTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Buffer" : "Flattened"; });

// The offsets of struct members follow the constant-buffer rules.
TEST(FxPacking, MembersLieWhereAConstantBufferPutsThem)
{
    const struct
    {
        const char* Members;
        std::vector<std::uint32_t> Offsets;
        std::uint32_t Size;
    } cases[] = {
        {"float a; float3 b;", {0, 4}, 16},
        {"float3 a; float2 b;", {0, 16}, 24},
        {"float2 a; float2 b; float c;", {0, 8, 16}, 20},
        {"float a[2]; float b;", {0, 20}, 24},
        {"float3x3 m; float f;", {0, 44}, 48},
        {"row_major float2x3 m; float f;", {0, 28}, 32},
        {"float2x3 m; float f;", {0, 40}, 44},
        {"float a; float4x4 m; bool b;", {0, 16, 80}, 84},
        {"float a; Inner s; float b;", {0, 16, 48}, 52},
        {"Inner s[2]; float2 b;", {0, 64}, 72},
    };
    for (const auto& c : cases)
    {
        const std::string source =
            std::string("struct Inner { float3 x; float y; float z; };\nstruct S { ") + c.Members + " };\nS g;\n";
        FxDocument doc;
        std::string errors;
        ASSERT_TRUE(FxParser::Parse(source, "packing.fx", doc, errors)) << errors;
        ASSERT_EQ(doc.Globals.size(), 1u) << c.Members;
        const FxGlobal& g = doc.Globals[0];
        ASSERT_EQ(g.Class, EffectVariableClass::Struct) << c.Members;
        ASSERT_EQ(g.Members.size(), c.Offsets.size()) << c.Members;
        for (std::size_t i = 0; i < c.Offsets.size(); ++i)
            EXPECT_EQ(g.Members[i].Offset, c.Offsets[i]) << c.Members << ", member " << i;
        EXPECT_EQ(FxPacking::Size(g), c.Size) << c.Members;
    }
}
}

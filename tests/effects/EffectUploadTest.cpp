// Values reach the shader however little changed between draws: the effect
// uploads only the constants newer than a program's last upload, and only to
// the stages that read them.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/math/XMath.h"
#include "tests/effects/GlTestContext.h"
#include "tests/effects/MatrixUploadCases.h"

#include <array>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
std::unique_ptr<Effect> Compile(const std::string& source)
{
    Effect* effect = nullptr;
    std::string messages;
    EXPECT_TRUE(SUCCEEDED(Effect::CreateFromMemory(source, "upload.fx", nullptr, &effect, &messages))) << messages;
    return std::unique_ptr<Effect>(effect);
}

std::array<int, 4> Rgba(std::uint32_t p)
{
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

// gOffset is read by the vertex stage only, gTint by the pixel stage only,
// gScale by both; two passes share them.
const char* kSource = R"(
float2 gOffset = float2(0, 0);
float gScale = 1;
float4 gTint = float4(1, 0, 0, 1);
float4 gOther = float4(0, 0, 1, 1);
struct VOut { float4 pos : SV_POSITION; };
VOut VS(uint id : SV_VertexID)
{
    float2 corner = float2((id & 1) ? 1.0 : -1.0, (id & 2) ? -1.0 : 1.0) * 0.25 * gScale;
    VOut o;
    o.pos = float4(corner + gOffset, 0.5, 1);
    return o;
}
float4 TintPS(VOut i) : SV_TARGET { return gTint * min(gScale, 1); }
float4 OtherPS(VOut i) : SV_TARGET { return gOther; }
RasterizerState NoCull { CullMode = NONE; };
DepthStencilState NoDepth { DepthEnable = FALSE; };
technique11 T
{
    pass Tint { SetRasterizerState(NoCull); SetDepthStencilState(NoDepth, 0); SetVertexShader(CompileShader(vs_4_0, VS()));
                SetGeometryShader(NULL); SetPixelShader(CompileShader(ps_4_0, TintPS())); }
    pass Other { SetRasterizerState(NoCull); SetDepthStencilState(NoDepth, 0); SetVertexShader(CompileShader(vs_4_0, VS()));
                 SetGeometryShader(NULL); SetPixelShader(CompileShader(ps_4_0, OtherPS())); }
}
)";

class EffectUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
        TestGl().Reset();
        TestGl().Clear(0, 0, 0, 0);
    }
    static void Draw(EffectPass* pass)
    {
        ASSERT_EQ(S_OK, pass->Apply(0, nullptr));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

TEST_F(EffectUploadTest, ChangesBetweenDrawsOfOnePassReachTheNextDraw)
{
    auto effect = Compile(kSource);
    ASSERT_TRUE(effect);
    EffectPass* tint = effect->GetTechniqueByIndex(0)->GetPassByName("Tint");
    EffectVectorVariable* offset = effect->GetVariableByName("gOffset")->AsVector();
    EffectVectorVariable* color = effect->GetVariableByName("gTint")->AsVector();

    // Left quad red (the declared default), then only the offset moves: the
    // colour must survive the partial upload; then only the colour changes.
    const float left[2] = {-0.5f, 0}, right[2] = {0.5f, 0};
    offset->SetFloatVector(left);
    Draw(tint);
    offset->SetFloatVector(right);
    Draw(tint);
    const float green[4] = {0, 1, 0, 1};
    color->SetFloatVector(green);
    const float up[2] = {0, -0.5f};
    offset->SetFloatVector(up);
    Draw(tint);
    // The same value again is still a change the next draw must see.
    offset->SetFloatVector(up);
    Draw(tint);

    EXPECT_EQ(Rgba(TestGl().Pixel(16, 32)), (std::array<int, 4>{255, 0, 0, 255})) << "first draw";
    EXPECT_EQ(Rgba(TestGl().Pixel(48, 32)), (std::array<int, 4>{255, 0, 0, 255})) << "moved, colour kept";
    EXPECT_EQ(Rgba(TestGl().Pixel(32, 48)), (std::array<int, 4>{0, 255, 0, 255})) << "colour and offset changed";
}

TEST_F(EffectUploadTest, AnotherPassSeesValuesSetWhileTheFirstWasCurrent)
{
    auto effect = Compile(kSource);
    ASSERT_TRUE(effect);
    EffectTechnique* t = effect->GetTechniqueByIndex(0);
    EffectVectorVariable* offset = effect->GetVariableByName("gOffset")->AsVector();
    EffectScalarVariable* scale = effect->GetVariableByName("gScale")->AsScalar();
    EffectVectorVariable* other = effect->GetVariableByName("gOther")->AsVector();

    const float left[2] = {-0.5f, 0}, right[2] = {0.5f, 0}, centre[2] = {0, 0};
    offset->SetFloatVector(left);
    Draw(t->GetPassByName("Tint"));
    // Set while "Tint" was the last pass applied: "Other" has never uploaded
    // since, so it takes every change; "Tint" takes them on its next Apply.
    offset->SetFloatVector(right);
    const float white[4] = {1, 1, 1, 1};
    other->SetFloatVector(white);
    Draw(t->GetPassByName("Other"));
    scale->SetFloat(0.5f);
    offset->SetFloatVector(centre);
    Draw(t->GetPassByName("Tint"));

    EXPECT_EQ(Rgba(TestGl().Pixel(16, 32)), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Rgba(TestGl().Pixel(48, 32)), (std::array<int, 4>{255, 255, 255, 255}));
    // Half-size quad (8 pixels from the centre), tint halved.
    EXPECT_EQ(Rgba(TestGl().Pixel(32, 32)), (std::array<int, 4>{128, 0, 0, 128}));
    EXPECT_EQ(Rgba(TestGl().Pixel(32, 20))[3], 0) << "outside the half-size quad";
}

// Matrix layouts through float-only globals (flattened to plain uniforms)
// and, with an int among them, through the uniform buffer.
TEST_F(EffectUploadTest, MatrixLayoutsMatchWithAndWithoutTheBuffer)
{
    const struct
    {
        const char* Globals;
        const char* Ps;
        const char* What;
    } variants[] = {
        {"", "float4 PS(VOut i) : SV_TARGET { return float4(1, 1, 1, 1); }", "floats only"},
        {"int gOne = 1;\n", "float4 PS(VOut i) : SV_TARGET { return float4(gOne, 1, 1, 1); }", "with an int"},
    };
    for (const auto& variant : variants)
    {
        SCOPED_TRACE(variant.What);
        auto effect = Compile(variant.Globals + matrixupload::Source("", variant.Ps));
        ASSERT_TRUE(effect);
        matrixupload::SetMatrices(*effect);
        EffectPass* pass = effect->GetTechniqueByIndex(0)->GetPassByIndex(0);
        for (const matrixupload::Case& c : matrixupload::kCases)
        {
            TestGl().Clear(0, 0, 0, 0);
            effect->GetVariableByName("gSelect")->AsScalar()->SetFloat(c.Select);
            Draw(pass);
            EXPECT_EQ(Rgba(TestGl().Pixel(c.X, c.Y)), (std::array<int, 4>{255, 255, 255, 255})) << c.What;
            EXPECT_EQ(Rgba(TestGl().Pixel(32, 32))[3], 0) << c.What;
        }
    }
}
}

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

#include <algorithm>
#include <array>
#include <cstring>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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

// The constants the current program holds: every element of its vec4
// uniforms (the flattened globals), then the bound range of the uniform
// buffer at binding 0.
std::vector<std::uint32_t> CurrentConstants()
{
    std::vector<std::uint32_t> out;
    GLint program = 0, count = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetProgramiv(static_cast<GLuint>(program), GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(static_cast<GLuint>(program), static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type,
                           name);
        if (type != GL_FLOAT_VEC4)
            continue;
        std::string base = name;
        if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
            base.resize(base.size() - 3);
        for (GLint e = 0; e < size; ++e)
        {
            const GLint location =
                glGetUniformLocation(static_cast<GLuint>(program), (base + "[" + std::to_string(e) + "]").c_str());
            if (location < 0)
                continue;
            std::uint32_t v[4] = {};
            glGetUniformfv(static_cast<GLuint>(program), location, reinterpret_cast<GLfloat*>(v));
            out.insert(out.end(), v, v + 4);
        }
    }
    GLint buffer = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &buffer);
    GLint64 start = 0, size = 0;
    glGetInteger64i_v(GL_UNIFORM_BUFFER_START, 0, &start);
    glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, 0, &size);
    if (buffer != 0 && size > 0)
    {
        std::vector<std::uint32_t> bytes(static_cast<std::size_t>(size) / 4);
        glGetNamedBufferSubData(static_cast<GLuint>(buffer), start, size, bytes.data());
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Matrices set per draw (SetMatrix, SetMatrixArray) put into the program's
// constants what the same values written as raw bytes do, for each layout:
// after a first draw, after a second that changes one element, and after a
// third that sets the same values again.
TEST_F(EffectUploadTest, MatricesSetPerDrawReachTheConstantsAsTheirRawBytesDo)
{
    struct Layout
    {
        const char* Declaration; // of gM
        const char* Use;         // a float4 from gM and the float4 v
        std::uint32_t Rows, Columns, Elements;
        bool Member; // gM is the member m of the struct gS (laid out as a constant buffer)
    };
    const Layout layouts[] = {
        {"float4x4 gM;", "mul(v, gM)", 4, 4, 0, false},
        {"float4x3 gM;", "float4(mul(v, gM), 1)", 4, 3, 0, false},
        {"float3x4 gM;", "mul(v.xyz, gM)", 3, 4, 0, false},
        {"float3x3 gM;", "float4(mul(v.xyz, gM), 1)", 3, 3, 0, false},
        {"float2x2 gM;", "float4(mul(v.xy, gM), 0, 1)", 2, 2, 0, false},
        {"row_major float4x4 gM;", "mul(v, gM)", 4, 4, 0, false},
        {"row_major float4x3 gM;", "float4(mul(v, gM), 1)", 4, 3, 0, false},
        {"float4x4 gM[3];", "mul(v, gM[0]) + mul(v, gM[1]) + mul(v, gM[2])", 4, 4, 3, false},
        {"float4x3 gM[2];", "float4(mul(v, gM[0]) + mul(v, gM[1]), 1)", 4, 3, 2, false},
        {"struct S { float3 a; float4x4 m; }; S gS;", "mul(v, gS.m) + float4(gS.a, 0)", 4, 4, 0, true},
    };
    const char* buffers[] = {"", "int gOne = 1;\n"}; // plain uniforms; with an int, the uniform buffer
    for (const Layout& layout : layouts)
        for (const char* buffer : buffers)
        {
            SCOPED_TRACE(std::string(layout.Declaration) + (*buffer ? " with the buffer" : ""));
            const std::string source = std::string(buffer) + layout.Declaration + R"(
struct VOut { float4 pos : SV_POSITION; };
VOut VS(uint id : SV_VertexID)
{
    float4 v = float4(id, 1, 2, 1);
    VOut o;
    o.pos = )" + layout.Use + std::string(*buffer ? " * gOne" : "") +
                                       R"(;
    return o;
}
float4 PS(VOut i) : SV_TARGET { return float4(1, 1, 1, 1); }
)" + matrixupload::kTechnique;
            auto fast = Compile(source), raw = Compile(source);
            ASSERT_TRUE(fast && raw);
            auto variable = [&](Effect& effect)
            {
                EffectVariable* v = effect.GetVariableByName(layout.Member ? "gS" : "gM");
                return layout.Member ? v->GetMemberByName("m") : v;
            };
            const std::uint32_t elements = std::max(1u, layout.Elements);
            // Distinct values, each telling its element, row and column.
            std::vector<float> matrices(elements * 16);
            for (std::size_t i = 0; i < matrices.size(); ++i)
                matrices[i] = 1.0f + static_cast<float>(i) * 0.25f;
            // The same values as the variable's own bytes: densely packed, a
            // struct's member as a constant buffer holds it (column by column,
            // 16-byte registers).
            auto rawBytes = [&](std::uint32_t element)
            {
                std::vector<float> bytes;
                const float* m = matrices.data() + element * 16;
                if (!layout.Member)
                    for (std::uint32_t r = 0; r < layout.Rows; ++r)
                        bytes.insert(bytes.end(), m + r * 4, m + r * 4 + layout.Columns);
                else
                    for (std::uint32_t c = 0; c < layout.Columns; ++c)
                        for (std::uint32_t r = 0; r < 4; ++r)
                            bytes.push_back(r < layout.Rows ? m[r * 4 + c] : 0.0f);
                return bytes;
            };
            auto setRaw = [&](std::uint32_t element)
            {
                const std::vector<float> bytes = rawBytes(element);
                const auto size = static_cast<std::uint32_t>(bytes.size() * 4);
                ASSERT_EQ(S_OK, variable(*raw)->SetRawValue(bytes.data(), element * size, size));
            };
            auto setFast = [&](std::uint32_t first, std::uint32_t count)
            {
                EffectMatrixVariable* m = variable(*fast)->AsMatrix();
                ASSERT_EQ(S_OK, count == 1 && first == 0
                                    ? m->SetMatrix(matrices.data())
                                    : m->SetMatrixArray(matrices.data() + first * 16, first, count));
            };
            auto compare = [&](const char* step)
            {
                glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0); // what the pass binds, if anything
                Draw(raw->GetTechniqueByIndex(0)->GetPassByIndex(0));
                const std::vector<std::uint32_t> expected = CurrentConstants();
                glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
                Draw(fast->GetTechniqueByIndex(0)->GetPassByIndex(0));
                const std::vector<std::uint32_t> constants = CurrentConstants();
                ASSERT_FALSE(expected.empty()) << step;
                EXPECT_EQ(constants, expected) << step;
                // The values are there at all (the last matrix's second component).
                const float probe = matrices[(elements - 1) * 16 + 1];
                std::uint32_t bits = 0;
                std::memcpy(&bits, &probe, 4);
                EXPECT_NE(std::find(constants.begin(), constants.end(), bits), constants.end()) << step;
            };
            for (std::uint32_t e = 0; e < elements; ++e)
                setRaw(e);
            setFast(0, 1);
            if (elements > 1)
                setFast(1, elements - 1);
            compare("first draw");
            // One element changes; its neighbours must keep what they had.
            const std::uint32_t changed = elements - 1;
            for (int i = 0; i < 16; ++i)
                matrices[changed * 16 + i] = -matrices[changed * 16 + i] * 2.0f;
            setRaw(changed);
            setFast(changed, 1);
            compare("one element changed");
            // The same bits again: no change, the constants stay.
            for (std::uint32_t e = 0; e < elements; ++e)
                setRaw(e);
            setFast(0, elements);
            compare("the same values again");
        }
}
}

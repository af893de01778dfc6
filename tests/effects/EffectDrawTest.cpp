/*
 * These tests draw with effects on the shared GL test context and read the pixels back. They check
 * a triangle from an effect file against positions computed on the CPU, a geometry shader that
 * expands a point, a depth-only pass sampled by a second pass, a sequence of blend and depth
 * states, and matrix and scalar uploads in every layout. Textures are passed as raw GL names
 * through the fixture's resolver override. Each test starts from a context that is reset and
 * cleared to transparent black, so alpha 0 means "not drawn".
 */
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectTextureResolver.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/math/XMath.h"
#include "tests/effects/GlTestContext.h"
#include "tests/effects/MatrixUploadCases.h"
#include "tests/support/GlVertexArray.h"

#include <cmath>
#include <cstdint>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// Tests pass GL texture names in place of views.
GpuShaderResourceView* AsView(unsigned texture)
{
    // AsView and ResolveTestTexture are inverses: the GL name is carried in the pointer's bits,
    // and the fixture installs ResolveTestTexture so SetResource binds that name. Name 0 becomes a
    // null view.
    return reinterpret_cast<GpuShaderResourceView*>(static_cast<std::uintptr_t>(texture));
}
unsigned ResolveTestTexture(GpuShaderResourceView* view)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(view));
}

// No device is passed. The messages are copied out even on success; on failure a non-fatal
// expectation is recorded and null is returned.
std::unique_ptr<Effect> Compile(const std::string& source, std::string* errors = nullptr)
{
    Effect* effect = nullptr;
    std::string messages;
    HRESULT hr = Effect::CreateFromMemory(source, "test.fx", nullptr, &effect, &messages);
    if (errors)
        *errors = messages;
    EXPECT_TRUE(SUCCEEDED(hr)) << messages;
    return std::unique_ptr<Effect>(effect);
}

std::unique_ptr<Effect> Load(const std::wstring& path)
{
    Effect* effect = nullptr;
    std::string messages;
    HRESULT hr = Effect::CreateFromFile(path, nullptr, &effect, &messages);
    EXPECT_TRUE(SUCCEEDED(hr)) << messages;
    return std::unique_ptr<Effect>(effect);
}

struct Rgba
{
    int R, G, B, A;
};
// R is the top byte: 0x00FF00FF splits into {0,255,0,255}.
Rgba Split(std::uint32_t p)
{
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}
// Each channel is checked on its own within the tolerance, so a message names the failing channel.
void ExpectColor(std::uint32_t pixel, Rgba expected, int tolerance, const char* what)
{
    Rgba p = Split(pixel);
    EXPECT_NEAR(p.R, expected.R, tolerance) << what;
    EXPECT_NEAR(p.G, expected.G, tolerance) << what;
    EXPECT_NEAR(p.B, expected.B, tolerance) << what;
    EXPECT_NEAR(p.A, expected.A, tolerance) << what;
}

// Shared by the quad-drawing effects below: a rectangle in clip space at a
// depth, generated from the vertex id.
const char* kQuadSource = R"(
float4 gRect = float4(-1, 1, 1, -1); // left, top, right, bottom in clip space
float gDepth = 0.5;
float4 gColor = float4(1, 0, 0, 1);
struct VOut { float4 pos : SV_POSITION; float2 uv : TEXCOORD0; };
VOut QuadVS(uint id : SV_VertexID)
{
    VOut o;
    float2 t = float2((id & 1) ? 1.0 : 0.0, (id & 2) ? 1.0 : 0.0);
    o.pos = float4(lerp(gRect.x, gRect.z, t.x), lerp(gRect.y, gRect.w, t.y), gDepth, 1);
    o.uv = t;
    return o;
}
float4 ColorPS(VOut i) : SV_TARGET { return gColor; }
RasterizerState NoCull { CullMode = NONE; };
)";

class EffectDrawTest : public ::testing::Test
{
protected:
    // Runs once for the suite; every test shares the one context.
    static void SetUpTestSuite() { s_pContext = &TestGl(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_pContext->IsValid()) << "no GL 4.5 context";
        s_pContext->Reset();
        s_pContext->Clear(0, 0, 0, 0);
    }
    // No vertex buffer: positions come from SV_VertexID and gRect.
    static void DrawQuad() { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); }
    static GlTestContext& Gl() { return *s_pContext; }

    static GlTestContext* s_pContext;
    // The override lives as long as the fixture, so each test resolves texture names through
    // ResolveTestTexture.
    EffectTextureResolverOverride m_Resolver{ResolveTestTexture};
};
GlTestContext* EffectDrawTest::s_pContext = nullptr;

TEST_F(EffectDrawTest, PosNormTex3DTriangleLandsWhereTheMathSays)
{
    auto effect = Load(L"./Resources/Effects/PosNormTex3D.fx");
    ASSERT_TRUE(effect);
    EffectTechnique* technique = effect->GetTechniqueByName("Default");
    ASSERT_TRUE(technique->IsValid());

    // A white texture, so the colour is the shading alone.
    GLuint white = 0;
    // A 1x1 white texture samples to 1, so the colour is the shading alone.
    glCreateTextures(GL_TEXTURE_2D, 1, &white);
    glTextureStorage2D(white, 1, GL_RGBA8, 1, 1);
    const std::uint8_t texel[4] = {255, 255, 255, 255};
    glTextureSubImage2D(white, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    XMMATRIX world = XMMatrixRotationY(0.3f) * XMMatrixTranslation(0.5f, -0.25f, 1.0f);
    XMMATRIX view = XMMatrixLookAtLH(XMVectorSet(0, 0, -4, 1), XMVectorSet(0, 0, 0, 1), XMVectorSet(0, 1, 0, 0));
    XMMATRIX projection = XMMatrixPerspectiveFovLH(0.9f, 1.0f, 0.5f, 20.0f);
    XMFLOAT4X4 w = matrixupload::Store(world), wvp = matrixupload::Store(world * view * projection);
    // The material's lookups: by semantic, in any letter case.
    EXPECT_EQ(S_OK, effect->GetVariableBySemantic("World")->AsMatrix()->SetMatrix(&w.m[0][0]));
    EXPECT_EQ(S_OK, effect->GetVariableBySemantic("WorldViewProjection")->AsMatrix()->SetMatrix(&wvp.m[0][0]));
    EXPECT_FALSE(effect->GetVariableBySemantic("ViewInverse")->IsValid());
    // The effect has no variable with the Projection semantic, and setting a matrix through the
    // handle returned for it must fail.
    EXPECT_EQ(E_FAIL, effect->GetVariableBySemantic("Projection")->AsMatrix()->SetMatrix(&w.m[0][0]));
    effect->GetVariableByName("gDiffuseMap")->AsShaderResource()->SetResource(AsView(white));

    // Each vertex is position xyz, normal xyz and uv; every normal faces -Z.
    const float vertices[3][8] = {
        {0.0f, 1.0f, 0.0f, 0, 0, -1, 0.5f, 0.0f},
        {1.0f, -1.0f, 0.0f, 0, 0, -1, 1.0f, 1.0f},
        {-1.0f, -1.0f, 0.0f, 0, 0, -1, 0.0f, 1.0f},
    };
    GLuint vbo = 0;
    glCreateBuffers(1, &vbo);
    glNamedBufferData(vbo, sizeof(vertices), vertices, GL_STATIC_DRAW);
    const GLuint vao = PosNormTexVertexArray(vbo);
    glBindVertexArray(vao);
    ASSERT_EQ(S_OK, technique->GetPassByIndex(0)->Apply(0, nullptr));
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Where the CPU math puts the corners: row vectors, D3D viewport mapping.
    XMMATRIX m = world * view * projection;
    float px[3], py[3], pz[3];
    for (int i = 0; i < 3; ++i)
    {
        XMVECTOR p = XMVector3TransformCoord(XMVectorSet(vertices[i][0], vertices[i][1], vertices[i][2], 1), m);
        px[i] = (XMVectorGetX(p) + 1) * 0.5f * 64;
        py[i] = (1 - XMVectorGetY(p)) * 0.5f * 64;
        pz[i] = XMVectorGetZ(p);
    }
    float cx = (px[0] + px[1] + px[2]) / 3, cy = (py[0] + py[1] + py[2]) / 3;
    std::vector<std::uint8_t> color = Gl().ReadColor();
    std::vector<float> depth = Gl().ReadDepth();
    auto at = [&](float x, float y)
    {
        // floor, not truncation, so -0.5 becomes -1 and fails the bounds check below instead of
        // becoming 0.
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        return std::make_pair(ix, iy);
    };
    auto [ix, iy] = at(cx, cy);
    std::size_t centre = static_cast<std::size_t>(iy * 64 + ix);
    // Half-Lambert of the world-space normal under the default light.
    XMVECTOR n = XMVector3Normalize(XMVector3TransformNormal(XMVectorSet(0, 0, -1, 0), world));
    float lambert = XMVectorGetX(XMVector3Dot(n, XMVectorSet(0.577f, 0.577f, -0.577f, 0)));
    // Half-Lambert: a dot product of 0 gives lround(127.5) = 128; 1 gives 255.
    int shade = static_cast<int>(std::lround(255 * (lambert * 0.5f + 0.5f)));
    EXPECT_NEAR(color[centre * 4 + 0], shade, 3);
    EXPECT_EQ(color[centre * 4 + 3], 255);
    // Depth is z/w, affine in screen space: the centroid has the mean depth.
    EXPECT_NEAR(depth[centre], (pz[0] + pz[1] + pz[2]) / 3, 2e-3);
    // Just inside each corner the triangle is drawn, just outside it is not.
    for (int i = 0; i < 3; ++i)
    {
        // Points 15% of the way from a corner toward the centroid must be drawn; points 15% beyond
        // the corner must be clear. All of them must lie inside the target.
        float inX = px[i] + (cx - px[i]) * 0.15f, inY = py[i] + (cy - py[i]) * 0.15f;
        float outX = px[i] - (cx - px[i]) * 0.15f, outY = py[i] - (cy - py[i]) * 0.15f;
        auto [a, b] = at(inX, inY);
        auto [c, d] = at(outX, outY);
        ASSERT_TRUE(a >= 0 && a < 64 && b >= 0 && b < 64 && c >= 0 && c < 64 && d >= 0 && d < 64);
        EXPECT_GT(color[static_cast<std::size_t>(b * 64 + a) * 4], 100) << "inside corner " << i;
        EXPECT_EQ(color[static_cast<std::size_t>(d * 64 + c) * 4 + 3], 0) << "outside corner " << i;
    }
    // The context is reset before the array, buffer and texture are deleted.
    Gl().Reset();
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteTextures(1, &white);
}

TEST_F(EffectDrawTest, GeometryShaderExpandsAPointUsingTheDeclaredDefault)
{
    auto effect = Compile(R"(
float gSize = 0.25;
struct VOut { float4 pos : SV_POSITION; };
struct GOut { float4 pos : SV_POSITION; float2 uv : TEXCOORD0; };
VOut VS(uint id : SV_VertexID) { VOut o; o.pos = float4(0, 0, 0.5, 1); return o; }
[maxvertexcount(4)]
void GS(point VOut input[1], inout TriangleStream<GOut> stream)
{
    for (int i = 0; i < 4; ++i)
    {
        GOut o;
        float2 t = float2(i & 1, i >> 1);
        o.pos = input[0].pos + float4((t.x * 2 - 1) * gSize, (1 - t.y * 2) * gSize, 0, 0);
        o.uv = t;
        stream.Append(o);
    }
}
float4 PS(GOut i) : SV_TARGET { return float4(i.uv, 1, 1); }
RasterizerState NoCull { CullMode = NONE; };
technique11 Sprites { pass P0 {
    SetRasterizerState(NoCull);
    SetVertexShader(CompileShader(vs_4_0, VS()));
    SetGeometryShader(CompileShader(gs_4_0, GS()));
    SetPixelShader(CompileShader(ps_4_0, PS()));
} }
)");
    ASSERT_TRUE(effect);
    EffectPass* pass = effect->GetTechniqueByIndex(0)->GetPassByIndex(0);
    ASSERT_EQ(S_OK, pass->Apply(0, nullptr));
    // One point at the centre. gSize 0.25 of the half-width 32 gives ±8 pixels, so columns 24 to
    // 39 are drawn and 23 and 40 are not.
    glDrawArrays(GL_POINTS, 0, 1);
    // gSize 0.25 of the half-width 32: the quad spans pixels 24..39.
    EXPECT_EQ(Split(Gl().Pixel(23, 32)).A, 0);
    EXPECT_EQ(Split(Gl().Pixel(40, 32)).A, 0);
    // Red and green are the uv, interpolated across the quad; the tolerance of 8 covers the
    // half-pixel offset at the edges.
    ExpectColor(Gl().Pixel(24, 24), {4, 4, 255, 255}, 8, "top left has uv 0,0");
    ExpectColor(Gl().Pixel(39, 39), {251, 251, 255, 255}, 8, "bottom right has uv 1,1");

    Gl().Clear(0, 0, 0, 0);
    effect->GetVariableByName("gSize")->AsScalar()->SetFloat(0.5f);
    // Apply again, so the new gSize reaches the shader. At 0.5 the offset is ±16 pixels, so column
    // 16 is drawn and 15 is not.
    pass->Apply(0, nullptr);
    glDrawArrays(GL_POINTS, 0, 1);
    EXPECT_EQ(Split(Gl().Pixel(16, 32)).A, 255);
    EXPECT_EQ(Split(Gl().Pixel(15, 32)).A, 0);
}

TEST_F(EffectDrawTest, DepthOnlyPassIsSampledInASecondPass)
{
    auto effect = Compile(std::string(kQuadSource) + R"(
Texture2D gDepthMap;
SamplerState samPoint { Filter = MIN_MAG_MIP_POINT; AddressU = CLAMP; AddressV = CLAMP; };
SamplerComparisonState samShadow
{
    Filter = COMPARISON_MIN_MAG_MIP_POINT;
    AddressU = BORDER; AddressV = BORDER;
    ComparisonFunc = LESS_EQUAL;
};
float gReference = 0.1;
DepthStencilState NoDepth { DepthEnable = FALSE; };
float4 ReadPS(VOut i) : SV_TARGET
{
    float d = gDepthMap.Sample(samPoint, i.uv).r;
    float lit = gDepthMap.SampleCmpLevelZero(samShadow, i.uv, gReference);
    float fetched = gDepthMap.Load(int3(i.pos.xy, 0)).r;
    return float4(d, lit, fetched, 1);
}
technique11 Shadow
{
    pass Depth { SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, QuadVS()));
                 SetGeometryShader(NULL); SetPixelShader(NULL); }
    pass Read { SetRasterizerState(NoCull); SetDepthStencilState(NoDepth, 0); SetVertexShader(CompileShader(vs_4_0, QuadVS()));
                SetGeometryShader(NULL); SetPixelShader(CompileShader(ps_4_0, ReadPS())); }
}
)");
    ASSERT_TRUE(effect);
    EffectTechnique* technique = effect->GetTechniqueByName("Shadow");
    GLuint depthTexture = 0, fbo = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &depthTexture);
    glTextureStorage2D(depthTexture, 1, GL_DEPTH_COMPONENT32F, 64, 64);
    // A framebuffer with only a 32-bit float depth texture and no colour buffer, cleared to depth
    // 1.
    glCreateFramebuffers(1, &fbo);
    glNamedFramebufferTexture(fbo, GL_DEPTH_ATTACHMENT, depthTexture, 0);
    glNamedFramebufferDrawBuffer(fbo, GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const float one = 1.0f;
    glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &one);

    // Left half at depth 0.25, right half stays at 1.
    const float left[4] = {-1, 1, 0, -1};
    effect->GetVariableByName("gRect")->AsVector()->SetFloatVector(left);
    effect->GetVariableByName("gDepth")->AsScalar()->SetFloat(0.25f);
    // Depth has no pixel shader, so only depth is written: 0.25 over x from -1 to 0, the left
    // half.
    ASSERT_EQ(S_OK, technique->GetPassByName("Depth")->Apply(0, nullptr));
    DrawQuad();

    // Back to the context's framebuffer, so the depth texture is no longer attached while Read
    // samples it.
    glBindFramebuffer(GL_FRAMEBUFFER, Gl().Framebuffer());
    const float full[4] = {-1, 1, 1, -1};
    effect->GetVariableByName("gRect")->AsVector()->SetFloatVector(full);
    effect->GetVariableByName("gDepth")->AsScalar()->SetFloat(0.5f);
    effect->GetVariableByName("gDepthMap")->AsShaderResource()->SetResource(AsView(depthTexture));
    ASSERT_EQ(S_OK, technique->GetPassByName("Read")->Apply(0, nullptr));
    DrawQuad();

    // Sampled depth, comparison (0.1 <= depth) and fetched depth.
    ExpectColor(Gl().Pixel(10, 20), {64, 255, 64, 255}, 1, "depth-written half");
    ExpectColor(Gl().Pixel(50, 20), {255, 255, 255, 255}, 1, "cleared half");
    // With a reference of 0.5, 0.5 <= 0.25 fails on the left, so green drops to 0.
    effect->GetVariableByName("gReference")->AsScalar()->SetFloat(0.5f);
    technique->GetPassByName("Read")->Apply(0, nullptr);
    DrawQuad();
    ExpectColor(Gl().Pixel(10, 20), {64, 0, 64, 255}, 1, "reference behind the written depth");

    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &depthTexture);
}

TEST_F(EffectDrawTest, BlendAndDepthStatesAreHonouredAndDoNotLeak)
{
    auto effect = Compile(std::string(kQuadSource) + R"(
BlendState AlphaBlend { BlendEnable[0] = TRUE; SrcBlend = SRC_ALPHA; DestBlend = INV_SRC_ALPHA; };
BlendState Additive { BlendEnable[0] = TRUE; SrcBlend = ONE; DestBlend = ONE; };
DepthStencilState Less { DepthEnable = TRUE; DepthWriteMask = ALL; DepthFunc = LESS; };
DepthStencilState NoDepth { DepthEnable = FALSE; };
DepthStencilState TestNoWrite { DepthEnable = TRUE; DepthWriteMask = ZERO; DepthFunc = LESS; };
#define QUAD SetRasterizerState(NoCull); SetVertexShader(CompileShader(vs_4_0, QuadVS())); \
             SetGeometryShader(NULL); SetPixelShader(CompileShader(ps_4_0, ColorPS()))
technique11 States
{
    pass Opaque { QUAD; SetDepthStencilState(Less, 0); }
    pass Blended { QUAD; SetBlendState(AlphaBlend, float4(0, 0, 0, 0), 0xFFFFFFFF); SetDepthStencilState(Less, 0); }
    pass Added { QUAD; SetBlendState(Additive, float4(0, 0, 0, 0), 0xFFFFFFFF); SetDepthStencilState(NoDepth, 0); }
    pass Overlay { QUAD; SetDepthStencilState(NoDepth, 0); }
    pass NoWrite { QUAD; SetDepthStencilState(TestNoWrite, 0); }
    pass Plain { QUAD; }
}
)");
    ASSERT_TRUE(effect);
    EffectTechnique* t = effect->GetTechniqueByName("States");
    EffectVectorVariable* color = effect->GetVariableByName("gColor")->AsVector();
    EffectScalarVariable* depth = effect->GetVariableByName("gDepth")->AsScalar();
    // Colours are given as bytes and converted to 0..1. A failing ASSERT returns only from the
    // lambda, and the step's check still runs.
    auto draw = [&](const char* pass, float z, Rgba c)
    {
        const float rgba[4] = {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f};
        color->SetFloatVector(rgba);
        depth->SetFloat(z);
        ASSERT_EQ(S_OK, t->GetPassByName(pass)->Apply(0, nullptr)) << pass;
        DrawQuad();
    };
    struct Step
    {
        const char* Pass;
        float Depth;
        Rgba Color;
        Rgba Expected;
        const char* Why;
    };
    // Both blend states use factors one and zero for alpha, so blended alpha is the source's. Step
    // 3: 128/255 blue over red gives R 255*(1-0.502) = 127, B 128, A 128. Step 4 adds green 64 and
    // alpha 0. NoWrite passes at 0.1 but keeps depth 0.25, so Opaque passes at 0.2. Plain writes
    // depth 0, so Opaque at 0.3 fails.
    const Step steps[] = {
        {"Opaque", 0.5f, {255, 0, 0, 255}, {255, 0, 0, 255}, "first quad"},
        {"Opaque", 0.75f, {0, 255, 0, 255}, {255, 0, 0, 255}, "behind: fails the depth test"},
        {"Blended", 0.25f, {0, 0, 255, 128}, {127, 0, 128, 128}, "alpha blended over red (alpha: one, zero)"},
        {"Added", 0.9f, {0, 64, 0, 0}, {127, 64, 128, 0}, "depth off, added"},
        {"NoWrite", 0.1f, {0, 0, 0, 255}, {0, 0, 0, 255}, "test passes, depth kept"},
        {"Opaque", 0.2f, {255, 255, 0, 255}, {255, 255, 0, 255}, "nearer than 0.25: depth was not written"},
        {"Plain", 0.0f, {10, 20, 30, 128}, {10, 20, 30, 128}, "no blend named: nothing blends"},
        {"Opaque", 0.3f, {255, 255, 255, 255}, {10, 20, 30, 128}, "the default depth state wrote 0"},
        {"Overlay", 1.0f, {0, 0, 255, 255}, {0, 0, 255, 255}, "depth off: always drawn"},
    };
    // Every step draws over the last one at the centre pixel, so each expectation depends on the
    // steps before it.
    for (const Step& s : steps)
    {
        draw(s.Pass, s.Depth, s.Color);
        ExpectColor(Gl().Pixel(32, 32), s.Expected, 2, s.Why);
    }
}

TEST_F(EffectDrawTest, MatricesAndScalarsReachTheShaderInEveryLayout)
{
    auto effect = Compile(
        matrixupload::Source("bool gFlag;\nint gMode;\nuint gCount;\n",
                             "float4 PS(VOut i) : SV_TARGET { return float4(gFlag ? 1 : 0, gMode == -3 ? 1 : 0, "
                             "gCount == 7 ? 1 : 0, 1); }"));
    ASSERT_TRUE(effect);
    effect->GetVariableByName("gFlag")->AsScalar()->SetBool(true);
    effect->GetVariableByName("gMode")->AsScalar()->SetInt(-3);
    // gCount is a uint set through SetFloat; the shader tests it against 7, so the value must
    // arrive converted.
    effect->GetVariableByName("gCount")->AsScalar()->SetFloat(7.0f);
    matrixupload::SetMatrices(*effect);
    EffectPass* pass = effect->GetTechniqueByIndex(0)->GetPassByIndex(0);
    // Each case selects one matrix layout through gSelect. Its pixel must be white, meaning the
    // flag, mode and count all arrived, and the centre must stay clear.
    for (const matrixupload::Case& c : matrixupload::kCases)
    {
        Gl().Clear(0, 0, 0, 0);
        effect->GetVariableByName("gSelect")->AsScalar()->SetFloat(c.Select);
        ASSERT_EQ(S_OK, pass->Apply(0, nullptr));
        DrawQuad();
        ExpectColor(Gl().Pixel(c.X, c.Y), {255, 255, 255, 255}, 0, c.What);
        EXPECT_EQ(Split(Gl().Pixel(32, 32)).A, 0) << c.What;
    }
}
}

// Effects applied through a device context: the context skips GL calls for
// state it already has, so every way that state can change behind a pass
// must still reach the next draw.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/gpu/GpuInternal.h"
#include "tests/support/GpuTestDevice.h"

#include <array>
#include <memory>
#include <string>

namespace
{
// Every pass draws the same full quad through QUAD. Added adds the colour onto the target, Red
// writes the red channel only, Textured samples gTexture, and Masked sets a blend factor of (0.25,
// 0.5, 0.75, 1) and a sample mask of 0x5.
const char* kSource = R"(
float4 gColor = float4(1, 0, 0, 1);
Texture2D gTexture;
SamplerState samPoint { Filter = MIN_MAG_MIP_POINT; AddressU = CLAMP; AddressV = CLAMP; };
struct VOut { float4 pos : SV_POSITION; float2 uv : TEXCOORD0; };
VOut VS(uint id : SV_VertexID)
{
    VOut o;
    float2 t = float2((id & 1) ? 1.0 : 0.0, (id & 2) ? 1.0 : 0.0);
    o.pos = float4(t.x * 2 - 1, 1 - t.y * 2, 0.5, 1);
    o.uv = t;
    return o;
}
float4 ColorPS(VOut i) : SV_TARGET { return gColor; }
float4 TexturePS(VOut i) : SV_TARGET { return gTexture.Sample(samPoint, i.uv); }
RasterizerState NoCull { CullMode = NONE; };
BlendState Additive { BlendEnable[0] = TRUE; SrcBlend = ONE; DestBlend = ONE; };
BlendState RedOnly { RenderTargetWriteMask[0] = 1; };
DepthStencilState NoDepth { DepthEnable = FALSE; };
#define QUAD(ps) SetRasterizerState(NoCull); SetDepthStencilState(NoDepth, 0); \
    SetVertexShader(CompileShader(vs_4_0, VS())); SetGeometryShader(NULL); SetPixelShader(CompileShader(ps_4_0, ps))
technique11 T
{
    pass Plain { QUAD(ColorPS()); }
    pass Added { QUAD(ColorPS()); SetBlendState(Additive, float4(0, 0, 0, 0), 0xFFFFFFFF); }
    pass Red { QUAD(ColorPS()); SetBlendState(RedOnly, float4(0, 0, 0, 0), 0xFFFFFFFF); }
    pass Textured { QUAD(TexturePS()); }
    pass Masked { QUAD(ColorPS()); SetBlendState(Additive, float4(0.25, 0.5, 0.75, 1), 0x5); }
}
)";

using Pixel = std::array<int, 4>;

// An 8x8 target, viewport and strip topology are set on the context once in SetUp. A case that
// clears the context state must set them again.
class EffectDeviceCacheTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The device converts to false when it could not be made, and Failure gives the reason.
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        Effect* pEffect = nullptr;
        std::string errors;
        ASSERT_EQ(S_OK, Effect::CreateFromMemory(kSource, "cache.fx", m_Gpu.pDevice, &pEffect, &errors)) << errors;
        m_pEffect.reset(pEffect);
        m_pTarget = std::make_unique<GpuTestTarget>(m_Gpu.pDevice, 8, 8);
        GpuDeviceContext* ctx = m_Gpu.pContext;
        ctx->OMSetRenderTargets(1, &m_pTarget->pView, nullptr);
        const GpuViewport viewport{0, 0, 8, 8, 0, 1};
        ctx->RSSetViewports(1, &viewport);
        ctx->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleStrip);
        Clear();
    }
    void TearDown() override
    {
        // Clears the context's bindings before the target and the effect are released.
        if (m_Gpu.pContext)
            m_Gpu.pContext->ClearState();
        m_pTarget.reset();
        m_pEffect.reset();
    }
    void Clear()
    {
        const float black[4] = {0, 0, 0, 0};
        m_Gpu.pContext->ClearRenderTargetView(m_pTarget->pView, black);
    }
    // Only the effect variable changes here; the value reaches the GPU when a pass is applied.
    void SetColor(float r, float g, float b, float a)
    {
        const float rgba[4] = {r, g, b, a};
        m_pEffect->GetVariableByName("gColor")->AsVector()->SetFloatVector(rgba);
    }
    // Applying before each draw is what the cases test: the context may skip GL calls for state it
    // believes it already has.
    void Draw(const char* pass)
    {
        ASSERT_EQ(S_OK, m_pEffect->GetTechniqueByIndex(0)->GetPassByName(pass)->Apply(0, m_Gpu.pContext)) << pass;
        m_Gpu.pContext->Draw(4, 0);
    }
    // The centre texel of the 8x8 target.
    Pixel At() const { return m_pTarget->Pixel(m_Gpu.pContext, 4, 4); }

    // A 1x1 RGBA8 texture and its view.
    struct Texel
    {
        GpuTexture2D* pTexture = nullptr;
        GpuShaderResourceView* pView = nullptr;
        Texel(GpuDevice* pDevice, std::array<std::uint8_t, 4> rgba)
        {
            GpuTexture2DDesc desc;
            desc.Width = desc.Height = 1;
            desc.Format = GpuFormat::R8G8B8A8_UNORM;
            desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
            // One RGBA8 texel: a row pitch of 4 bytes and a slice pitch of 4.
            GpuSubresourceData data{rgba.data(), 4, 4};
            EXPECT_EQ(S_OK, pDevice->CreateTexture2D(&desc, &data, &pTexture));
            EXPECT_EQ(S_OK, pDevice->CreateShaderResourceView(pTexture, nullptr, &pView));
        }
        ~Texel()
        {
            // The view is released before the texture it refers to.
            GpuSafeRelease(pView);
            GpuSafeRelease(pTexture);
        }
    };

    GpuTestDevice m_Gpu;
    std::unique_ptr<Effect> m_pEffect;
    std::unique_ptr<GpuTestTarget> m_pTarget;
};

TEST_F(EffectDeviceCacheTest, AValueSetBetweenTwoDrawsOfOnePassReachesTheSecond)
{
    SetColor(1, 0, 0, 1);
    Draw("Plain");
    EXPECT_EQ(At(), (Pixel{255, 0, 0, 255}));
    // Same pass and same context state; only the constant differs, and the second draw must still
    // see green.
    SetColor(0, 1, 0, 1);
    Draw("Plain");
    EXPECT_EQ(At(), (Pixel{0, 255, 0, 255}));
}

TEST_F(EffectDeviceCacheTest, StateFromAnotherPassOrTheContextIsReplacedOnApply)
{
    // Each case changes state behind Plain between two draws. pAdditive is used only by the case
    // that sets a blend state directly on the context.
    const struct
    {
        const char* What;
        void (*Between)(EffectDeviceCacheTest&, GpuBlendState* pAdditive);
    } cases[] = {
        {"another pass drew in between", [](EffectDeviceCacheTest& t, GpuBlendState*) { t.Draw("Added"); }},
        {"the blend state was set on the context", [](EffectDeviceCacheTest& t, GpuBlendState* pAdditive)
         { t.m_Gpu.pContext->OMSetBlendState(pAdditive, nullptr, 0xFFFFFFFF); }},
        {"the context's state was cleared",
         [](EffectDeviceCacheTest& t, GpuBlendState*)
         {
             t.m_Gpu.pContext->ClearState();
             t.m_Gpu.pContext->OMSetRenderTargets(1, &t.m_pTarget->pView, nullptr);
             const GpuViewport viewport{0, 0, 8, 8, 0, 1};
             t.m_Gpu.pContext->RSSetViewports(1, &viewport);
             t.m_Gpu.pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleStrip);
         }},
    };
    GpuBlendDesc additive;
    additive.RenderTarget[0].BlendEnable = true;
    additive.RenderTarget[0].SrcBlend = GpuBlend::One;
    additive.RenderTarget[0].DestBlend = GpuBlend::One;
    GpuBlendState* pAdditive = nullptr;
    ASSERT_EQ(S_OK, m_Gpu.pDevice->CreateBlendState(&additive, &pAdditive));
    // Blue is drawn first. If the additive state survived, the second draw would give blue plus
    // green, (0,255,255), instead of green.
    for (const auto& c : cases)
    {
        Clear();
        SetColor(0, 0, 1, 1);
        Draw("Plain");
        c.Between(*this, pAdditive);
        // Plain blends nothing: the last draw replaces the pixel.
        SetColor(0, 1, 0, 1);
        Draw("Plain");
        EXPECT_EQ(At(), (Pixel{0, 255, 0, 255})) << c.What;
    }
    GpuSafeRelease(pAdditive);
}

TEST_F(EffectDeviceCacheTest, AClearBetweenDrawsDoesNotLeaveItsWriteMaskBehind)
{
    // The clear writes every channel; the pass writes red only.
    SetColor(1, 1, 1, 1);
    // White through the red-only mask onto cleared black gives (255,0,0,0).
    Draw("Red");
    EXPECT_EQ(At(), (Pixel{255, 0, 0, 0}));
    // The clear writes every channel. If the red-only mask were not set again before the next
    // draw, the white would land in all four channels.
    Clear();
    Draw("Red");
    EXPECT_EQ(At(), (Pixel{255, 0, 0, 0})) << "the write mask is set again after the clear";
}

TEST_F(EffectDeviceCacheTest, ATextureReleasedAndReplacedIsBoundAgain)
{
    EffectShaderResourceVariable* texture = m_pEffect->GetVariableByName("gTexture")->AsShaderResource();
    unsigned firstName = 0;
    {
        Texel red(m_Gpu.pDevice, {255, 0, 0, 255});
        texture->SetResource(red.pView);
        Draw("Textured");
        EXPECT_EQ(At(), (Pixel{255, 0, 0, 255}));
        // The GL name is kept to see whether the next texture gets it again.
        firstName = GpuInternal::NativeOf(red.pView);
        // Unbinds the texture before the red Texel is destroyed at the end of the scope.
        texture->SetResource(nullptr);
    }
    // GL unbinds a deleted texture and hands its name out again: the new
    // texture usually has the old name, and the unit must get it again.
    Texel green(m_Gpu.pDevice, {0, 255, 0, 255});
    // A different name is only logged; the draw must be green either way.
    if (GpuInternal::NativeOf(green.pView) != firstName)
        GTEST_LOG_(INFO) << "GL gave the new texture another name; the case still checks the draw";
    texture->SetResource(green.pView);
    Draw("Textured");
    EXPECT_EQ(At(), (Pixel{0, 255, 0, 255}));
    texture->SetResource(nullptr);
}

TEST_F(EffectDeviceCacheTest, AnEffectReleasedAndReplacedDrawsWithItsOwnProgram)
{
    SetColor(1, 0, 0, 1);
    Draw("Plain");
    // A new effect after the old one is gone may get the old program names.
    m_pEffect.reset();
    Effect* pEffect = nullptr;
    std::string errors;
    ASSERT_EQ(S_OK, Effect::CreateFromMemory(kSource, "cache2.fx", m_Gpu.pDevice, &pEffect, &errors)) << errors;
    m_pEffect.reset(pEffect);
    SetColor(0, 0, 1, 1);
    Draw("Plain");
    EXPECT_EQ(At(), (Pixel{0, 0, 255, 255}));
}

// The blend state's extra values reach GL with the draw, and a pass that
// names none puts the defaults back.
TEST_F(EffectDeviceCacheTest, APassSampleMaskAndBlendFactorReachGlAndGoWithTheNextPass)
{
    Draw("Masked");
    GLint mask = 0;
    // Reads the first word of the sample mask that Masked set.
    glGetIntegeri_v(GL_SAMPLE_MASK_VALUE, 0, &mask);
    EXPECT_TRUE(glIsEnabled(GL_SAMPLE_MASK));
    EXPECT_EQ(mask, 0x5);
    float factor[4] = {};
    glGetFloatv(GL_BLEND_COLOR, factor);
    EXPECT_FLOAT_EQ(factor[0], 0.25f);
    EXPECT_FLOAT_EQ(factor[2], 0.75f);

    Draw("Plain");
    // Plain names no blend state, so the sample mask must be turned off again.
    EXPECT_FALSE(glIsEnabled(GL_SAMPLE_MASK));
}
}

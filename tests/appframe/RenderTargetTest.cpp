/*
 * Checks how RenderTarget::Create turns a RenderTargetDesc into textures and views. It covers the
 * flags Create forces on, a supplied colour or depth texture deciding size and format, the
 * failures it returns, and a second Create from the target's own stored desc. Each test builds a
 * target on the fixture's test device, calls Create, then compares the getters and the captured
 * log lines. Members are built in declaration order, so the log capture exists only after the
 * device is ready and sees everything the test body does.
 */
#include "engine/graphics/RenderTarget.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/LogCapture.h"

namespace
{
// Logged when neither the desc nor a supplied texture gives a width and height. The
// supplied-colour case checks that it is absent, and the failure table checks that it is present.
const std::wstring kSizeError = L"RenderTarget::IsValid() > Invalid Width and/or Height!";
const std::wstring kBufferError =
    L"RenderTarget::IsValid() > Rendertarget must contain at least one buffer! (Color AND/OR Depth)";
// The two forced messages are logged when an SRV flag is set while its buffer flag is off. Create
// then turns the buffer on instead of failing.
const std::wstring kForcedDepth =
    L"RenderTarget::IsValid() > Forced 'EnableDepthBuffer' flag because 'EnableDepthSRV' is enabled by user.";
const std::wstring kForcedColor =
    L"RenderTarget::IsValid() > Forced 'EnableColorBuffer' flag because 'EnableColorSRV' is enabled by user.";

class RenderTargetTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp ends the test before its body runs, with the device's own failure text,
    // so no test runs without a device.
    void SetUp() override { ASSERT_TRUE(m_Gpu) << m_Gpu.Failure(); }
    // Only the size is set, and every other field keeps its default. The tests below rely on those
    // defaults having colour and depth buffers enabled and no colour SRV.
    RenderTargetDesc Sized(int w, int h)
    {
        RenderTargetDesc desc;
        desc.Width = w;
        desc.Height = h;
        return desc;
    }
    GpuTestDevice m_Gpu;
    LogCapture m_Log;
};

TEST_F(RenderTargetTest, DepthSrvAloneGivesADepthOnlyTarget)
{
    RenderTarget target(m_Gpu.pDevice);
    RenderTargetDesc desc = Sized(32, 16);
    desc.EnableDepthBuffer = false;
    desc.EnableColorBuffer = false;
    desc.EnableDepthSRV = true;
    ASSERT_EQ(target.Create(desc), S_OK);
    // With both buffers off, the buffer error is logged first and the forced-depth message second.
    // Create still returns S_OK once depth has been forced on.
    ASSERT_GE(m_Log.Lines().size(), 2u);
    EXPECT_NE(m_Log.Lines()[0].find(kBufferError), std::wstring::npos);
    EXPECT_NE(m_Log.Lines()[1].find(kForcedDepth), std::wstring::npos);
    EXPECT_NE(target.GetDepthStencilView(), nullptr);
    EXPECT_NE(target.GetDepthShaderResourceView(), nullptr);
    EXPECT_EQ(target.GetRenderTargetView(), nullptr);
    EXPECT_EQ(target.GetColorTexture(), nullptr);
    // After Create the stored desc names the depth texture it made, which is why Create can be
    // given GetDesc() again.
    EXPECT_EQ(target.GetDesc().DepthBuffer, target.GetDepthTexture());
}

TEST_F(RenderTargetTest, SuppliedColourBufferGivesSizeFormatAndSrv)
{
    // Runs the same supplied texture with and without the shader-resource bind flag.
    // EnableColorSRV is then read from the texture, not from the desc.
    for (bool sampleable : {true, false})
    {
        GpuTexture2DDesc tex;
        tex.Width = 24;
        tex.Height = 12;
        tex.Format = GpuFormat::B8G8R8A8_UNORM;
        tex.BindFlags = GPU_BIND_RENDER_TARGET | (sampleable ? GPU_BIND_SHADER_RESOURCE : 0);
        GpuTexture2D* pTexture = nullptr;
        ASSERT_EQ(m_Gpu.pDevice->CreateTexture2D(&tex, nullptr, &pTexture), S_OK);
        // Drops anything logged while making the texture, so only Create's output is checked.
        m_Log.Clear();
        RenderTarget target(m_Gpu.pDevice);
        RenderTargetDesc desc; // Width and Height -1: the texture decides
        desc.ColorBuffer = pTexture;
        ASSERT_EQ(target.Create(desc), S_OK);
        EXPECT_FALSE(m_Log.Contains(kSizeError));
        EXPECT_EQ(target.GetDesc().Width, 24);
        EXPECT_EQ(target.GetDesc().Height, 12);
        EXPECT_EQ(target.GetDesc().ColorFormat, GpuFormat::B8G8R8A8_UNORM);
        EXPECT_EQ(target.GetDesc().EnableColorSRV, sampleable);
        EXPECT_EQ(target.GetShaderResourceView() != nullptr, sampleable);
        EXPECT_NE(target.GetDepthStencilView(), nullptr);
        // The depth texture Create makes follows the supplied colour texture's width, here 24, in
        // a typeless format.
        GpuTexture2DDesc depth;
        target.GetDepthTexture()->GetDesc(&depth);
        EXPECT_EQ(depth.Width, 24u);
        EXPECT_EQ(depth.Format, GpuFormat::R32_TYPELESS);
        pTexture->Release(); // the target holds its own reference
        // Sampleable: the target, its render target view and its SRV make 3 references. Without
        // the SRV only the target and its render target view remain, making 2.
        EXPECT_EQ(pTexture->GetRefCount(), sampleable ? 3u : 2u) << "the target and its views";
    }
}

TEST_F(RenderTargetTest, ColourOnlyTargetHasNoDepthObjects)
{
    RenderTarget target(m_Gpu.pDevice);
    RenderTargetDesc desc = Sized(8, 8);
    // Depth off with a colour SRV on, so every depth getter must return null while both colour
    // views exist.
    desc.EnableDepthBuffer = false;
    desc.EnableColorSRV = true;
    ASSERT_EQ(target.Create(desc), S_OK);
    EXPECT_NE(target.GetRenderTargetView(), nullptr);
    EXPECT_NE(target.GetShaderResourceView(), nullptr);
    EXPECT_EQ(target.GetDepthStencilView(), nullptr);
    EXPECT_EQ(target.GetDepthShaderResourceView(), nullptr);
    EXPECT_EQ(target.GetDepthTexture(), nullptr);
}

TEST_F(RenderTargetTest, ColourViewWithoutSrvLogsAndIsNull)
{
    RenderTarget target(m_Gpu.pDevice);
    // A default desc has no colour SRV, so asking for one afterwards logs the hint and also shows
    // it as a box.
    ASSERT_EQ(target.Create(Sized(8, 8)), S_OK);
    m_Log.Clear();
    EXPECT_EQ(target.GetShaderResourceView(), nullptr);
    EXPECT_TRUE(m_Log.Contains(L"RenderTarget::GetShaderResourceView(...) > No COLOR SRV created during Creation. "
                               L"(Make sure to enable 'EnableColorSRV' during RT Creation)"));
    EXPECT_EQ(testsupport::RecordedBoxes().size(), 1u);
}

TEST_F(RenderTargetTest, FailuresAreReturned)
{
    struct Case
    {
        const char* Name;
        RenderTargetDesc Desc;
        std::wstring Logged;
    };
    // Three descs that each make Create fail in a different way. An empty Logged value means only
    // the failing HRESULT is checked.
    RenderTargetDesc unsupportedDepth;
    unsupportedDepth.Width = unsupportedDepth.Height = 8;
    // A depth format that GetDepthResourceFormat does not accept.
    unsupportedDepth.DepthFormat = GpuFormat::R32_FLOAT;
    // Default width and height with no texture to take a size from.
    RenderTargetDesc noSize;
    RenderTargetDesc mipsWithoutSrv;
    mipsWithoutSrv.Width = mipsWithoutSrv.Height = 8;
    // Mip generation is requested without a colour SRV, and no message is pinned for this case.
    mipsWithoutSrv.GenerateMipMaps = true;
    const Case cases[] = {
        {"depth format 41", unsupportedDepth, L"RenderTarget::GetDepthResourceFormat(...) > Format not supported!"},
        {"width -1 without a texture", noSize, kSizeError},
        {"mips without a shader view", mipsWithoutSrv, L""},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        RenderTarget target(m_Gpu.pDevice);
        EXPECT_TRUE(FAILED(target.Create(c.Desc))) << c.Name;
        if (!c.Logged.empty())
        {
            EXPECT_TRUE(m_Log.Contains(c.Logged)) << c.Name;
        }
    }
}

TEST_F(RenderTargetTest, ColorSrvForcesTheColourBuffer)
{
    RenderTarget target(m_Gpu.pDevice);
    RenderTargetDesc desc = Sized(8, 8);
    // Colour buffer off with the colour SRV on, so the colour buffer must be forced on and a
    // render target view must exist.
    desc.EnableColorBuffer = false;
    desc.EnableColorSRV = true;
    ASSERT_EQ(target.Create(desc), S_OK);
    EXPECT_TRUE(m_Log.Contains(kForcedColor));
    EXPECT_NE(target.GetRenderTargetView(), nullptr);
}

TEST_F(RenderTargetTest, RecreatingFromItsOwnDescKeepsTheTexturesAlive)
{
    RenderTarget target(m_Gpu.pDevice);
    RenderTargetDesc desc = Sized(16, 8);
    desc.EnableColorSRV = true;
    desc.EnableDepthSRV = true;
    ASSERT_EQ(target.Create(desc), S_OK);
    // Kept so the texture can be compared after Create is called again with the desc that names
    // it.
    GpuTexture2D* pColor = target.GetColorTexture();
    // The stored desc names the target's own textures: CleanUp must not free
    // them before they are adopted again.
    ASSERT_EQ(target.Create(target.GetDesc()), S_OK);
    EXPECT_EQ(target.GetColorTexture(), pColor);
    const float red[4] = {1, 0, 0, 1};
    // Clearing and reading back shows both textures are still live after the second Create: the
    // red channel reads 255 and depth reads the cleared 1.0.
    target.Clear(m_Gpu.pContext, red);
    std::uint8_t rgba[4] = {};
    ASSERT_EQ(GpuReadPixel(m_Gpu.pContext, target.GetColorTexture(), 3, 3, rgba), S_OK);
    EXPECT_EQ(rgba[0], 255);
    float depth = 0;
    ASSERT_EQ(GpuReadDepth(m_Gpu.pContext, target.GetDepthTexture(), 3, 3, &depth), S_OK);
    EXPECT_EQ(depth, 1.0f);
}

TEST_F(RenderTargetTest, SuppliedTypelessDepthBufferGetsItsDepthView)
{
    GpuTexture2DDesc tex;
    tex.Width = tex.Height = 8;
    // The supplied depth texture is typeless, so Create must derive the D24_UNORM_S8_UINT view
    // format from it.
    tex.Format = GpuFormat::R24G8_TYPELESS;
    tex.BindFlags = GPU_BIND_DEPTH_STENCIL;
    GpuTexture2D* pTexture = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateTexture2D(&tex, nullptr, &pTexture), S_OK);
    RenderTarget target(m_Gpu.pDevice);
    RenderTargetDesc desc;
    desc.EnableColorBuffer = false;
    desc.DepthBuffer = pTexture;
    EXPECT_EQ(target.Create(desc), S_OK);
    EXPECT_EQ(target.GetDesc().DepthFormat, GpuFormat::D24_UNORM_S8_UINT);
    EXPECT_NE(target.GetDepthStencilView(), nullptr);
    // Drops the test's reference. The target keeps the reference it took at Create.
    pTexture->Release();
}
}

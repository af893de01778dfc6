/*
 * Checks the GPU device made by GpuTestDevice: the feature level it reports, clearing and reading
 * back colour and depth, refusal of invalid buffer, texture and view descriptions, the reference a
 * view holds on its texture, and which map modes each usage allows. Every fixture test gets its
 * device in SetUp and stops there if it could not be made. The last test creates its own device
 * under a feature-level override.
 */
#include "tests/support/GpuTestDevice.h"

#include <vector>

namespace
{
class GpuDeviceTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp ends the test before its body runs when the device could not be created,
    // and Failure() puts the reason in the output.
    void SetUp() override { ASSERT_TRUE(m_Gpu) << m_Gpu.Failure(); }
    GpuTestDevice m_Gpu;
};

TEST_F(GpuDeviceTest, ReportsFeatureLevel11OnGL45)
{
    EXPECT_EQ(m_Gpu.pDevice->GetFeatureLevel(), GpuFeatureLevel::Level_11_0);
}

TEST_F(GpuDeviceTest, ClearsColourAndDepthAndReadsThemBack)
{
    GpuTestTarget target(m_Gpu.pDevice, 8, 4, true);
    // Each channel is n/255, so the 8-bit read-back must give exactly 100, 149, 237 and 255.
    const float colour[4] = {100 / 255.0f, 149 / 255.0f, 237 / 255.0f, 1.0f};
    m_Gpu.pContext->ClearRenderTargetView(target.pView, colour);
    m_Gpu.pContext->ClearDepthStencilView(target.pDepthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 0.25f, 0);
    // Texel (7,3) is the last column and row of the 8x4 target, so the clear must cover the whole
    // surface and not just the origin.
    EXPECT_EQ(target.Pixel(m_Gpu.pContext, 7, 3), (std::array<int, 4>{100, 149, 237, 255}));
    float depth = 0;
    EXPECT_EQ(GpuReadDepth(m_Gpu.pContext, target.pDepthTexture, 3, 2, &depth), S_OK);
    EXPECT_FLOAT_EQ(depth, 0.25f);
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(GpuReadTexture(m_Gpu.pContext, target.pTexture, 0, 0, bytes), S_OK);
    // 8 x 4 texels at 4 bytes each is 128: the read-back is expected tightly packed, with no row
    // padding.
    ASSERT_EQ(bytes.size(), 8u * 4u * 4u);
    EXPECT_EQ(bytes[0], 100);
    EXPECT_EQ(bytes[bytes.size() - 2], 237);
}

TEST_F(GpuDeviceTest, RejectsInvalidBuffers)
{
    const std::uint32_t data[4] = {};
    struct Case
    {
        const char* Name;
        GpuBufferDesc Desc;
        bool WithData;
    };
    // Each case breaks one rule: zero size, immutable usage with no initial data, dynamic usage
    // without CPU write access, and a 12-byte constant buffer, which is not a multiple of 16.
    // WithData passes the 16-byte init only where missing data is not the rule under test.
    const Case cases[] = {
        {"zero bytes", {0, GpuUsage::Default, GPU_BIND_VERTEX_BUFFER, 0, 0, 0}, true},
        {"immutable without data", {16, GpuUsage::Immutable, GPU_BIND_VERTEX_BUFFER, 0, 0, 0}, false},
        {"dynamic without CPU write", {16, GpuUsage::Dynamic, GPU_BIND_VERTEX_BUFFER, 0, 0, 0}, false},
        {"constant buffer not a multiple of 16", {12, GpuUsage::Default, GPU_BIND_CONSTANT_BUFFER, 0, 0, 0}, true},
    };
    for (const Case& c : cases)
    {
        // The non-null seed lets the check below see that a refused creation writes null into the
        // out-pointer rather than leaving it untouched.
        GpuBuffer* pBuffer = reinterpret_cast<GpuBuffer*>(1);
        GpuSubresourceData init{data, 0, 0};
        EXPECT_EQ(m_Gpu.pDevice->CreateBuffer(&c.Desc, c.WithData ? &init : nullptr, &pBuffer), E_INVALIDARG) << c.Name;
        EXPECT_EQ(pBuffer, nullptr) << c.Name;
    }
}

TEST_F(GpuDeviceTest, RejectsInvalidTextures)
{
    struct Case
    {
        const char* Name;
        GpuTexture2DDesc Desc;
    };
    // -1 cast to unsigned gives a width of 4294967295. Each other case pairs a format with a bind
    // or misc flag that the device must refuse in that combination.
    const Case cases[] = {
        {"width -1 as unsigned",
         GpuTestTextureDesc(static_cast<std::uint32_t>(-1), 16, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_RENDER_TARGET)},
        {"zero height", GpuTestTextureDesc(16, 0, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_RENDER_TARGET)},
        {"unknown format", GpuTestTextureDesc(16, 16, GpuFormat::UNKNOWN, GPU_BIND_RENDER_TARGET)},
        {"sampled non-typeless depth",
         GpuTestTextureDesc(16, 16, GpuFormat::D32_FLOAT, GPU_BIND_DEPTH_STENCIL | GPU_BIND_SHADER_RESOURCE)},
        {"mips generated without a shader view",
         GpuTestTextureDesc(16, 16, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_RENDER_TARGET,
                            GPU_RESOURCE_MISC_GENERATE_MIPS)},
        {"compressed render target", GpuTestTextureDesc(16, 16, GpuFormat::BC1_UNORM, GPU_BIND_RENDER_TARGET)},
        {"colour format as depth", GpuTestTextureDesc(16, 16, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_DEPTH_STENCIL)},
        {"cube without six faces", GpuTestTextureDesc(16, 16, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_SHADER_RESOURCE,
                                                      GPU_RESOURCE_MISC_TEXTURECUBE)},
    };
    for (const Case& c : cases)
    {
        GpuTexture2D* pTexture = nullptr;
        EXPECT_EQ(m_Gpu.pDevice->CreateTexture2D(&c.Desc, nullptr, &pTexture), E_INVALIDARG) << c.Name;
        EXPECT_EQ(pTexture, nullptr) << c.Name;
    }
}

TEST_F(GpuDeviceTest, ViewsKeepTheirTextureAlive)
{
    const GpuTexture2DDesc desc =
        GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE);
    GpuTexture2D* pTexture = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateTexture2D(&desc, nullptr, &pTexture), S_OK);
    GpuShaderResourceView* pSrv = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateShaderResourceView(pTexture, nullptr, &pSrv), S_OK);
    // One reference belongs to the creator and one is held by the view.
    EXPECT_EQ(pTexture->GetRefCount(), 2u);
    // After this Release the texture lives on only through the view, and GetResource below must
    // still hand it back.
    EXPECT_EQ(pTexture->Release(), 1u);
    GpuResource* pResource = nullptr;
    pSrv->GetResource(&pResource);
    EXPECT_EQ(pResource, pTexture);
    pResource->Release();
    pSrv->Release();
}

TEST_F(GpuDeviceTest, DepthViewNeedsAMatchingFormat)
{
    // The texture is R32_TYPELESS storage bound for both depth and sampling, so it can back a
    // D32_FLOAT depth view and an R32_FLOAT shader view.
    const GpuTexture2DDesc desc =
        GpuTestTextureDesc(4, 4, GpuFormat::R32_TYPELESS, GPU_BIND_DEPTH_STENCIL | GPU_BIND_SHADER_RESOURCE);
    GpuTexture2D* pTexture = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateTexture2D(&desc, nullptr, &pTexture), S_OK);
    GpuDepthStencilView* pDsv = nullptr;
    GpuDepthStencilViewDesc dsv;
    dsv.Format = GpuFormat::D24_UNORM_S8_UINT;
    // D24_UNORM_S8_UINT does not match the 32-bit storage, and R32_FLOAT is not a depth format, so
    // both views are refused; only D32_FLOAT is accepted.
    EXPECT_EQ(m_Gpu.pDevice->CreateDepthStencilView(pTexture, &dsv, &pDsv), E_INVALIDARG);
    dsv.Format = GpuFormat::R32_FLOAT;
    EXPECT_EQ(m_Gpu.pDevice->CreateDepthStencilView(pTexture, &dsv, &pDsv), E_INVALIDARG);
    dsv.Format = GpuFormat::D32_FLOAT;
    EXPECT_EQ(m_Gpu.pDevice->CreateDepthStencilView(pTexture, &dsv, &pDsv), S_OK);
    GpuShaderResourceView* pSrv = nullptr;
    // With no description the view would have the texture's typeless format and is refused. An
    // explicit R32_FLOAT format is accepted.
    EXPECT_EQ(m_Gpu.pDevice->CreateShaderResourceView(pTexture, nullptr, &pSrv), E_INVALIDARG) << "typeless view";
    GpuShaderResourceViewDesc srv;
    srv.Format = GpuFormat::R32_FLOAT;
    srv.MipLevels = 1;
    EXPECT_EQ(m_Gpu.pDevice->CreateShaderResourceView(pTexture, &srv, &pSrv), S_OK);
    GpuSafeRelease(pSrv);
    GpuSafeRelease(pDsv);
    pTexture->Release();
}

TEST_F(GpuDeviceTest, MapFollowsUsage)
{
    GpuBufferDesc desc;
    desc.ByteWidth = 64;
    desc.BindFlags = GPU_BIND_VERTEX_BUFFER;
    GpuBuffer* pDefault = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateBuffer(&desc, nullptr, &pDefault), S_OK);
    desc.Usage = GpuUsage::Dynamic;
    desc.CPUAccessFlags = GPU_CPU_ACCESS_WRITE;
    GpuBuffer* pDynamic = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateBuffer(&desc, nullptr, &pDynamic), S_OK);
    GpuMappedSubresource mapped;
    // A buffer that is not dynamic cannot be mapped with write-discard, and a dynamic buffer with
    // write-only CPU access cannot be mapped for reading.
    EXPECT_EQ(m_Gpu.pContext->Map(pDefault, 0, GpuMap::WriteDiscard, 0, &mapped), E_INVALIDARG);
    EXPECT_EQ(m_Gpu.pContext->Map(pDynamic, 0, GpuMap::Read, 0, &mapped), E_INVALIDARG);
    ASSERT_EQ(m_Gpu.pContext->Map(pDynamic, 0, GpuMap::WriteDiscard, 0, &mapped), S_OK);
    EXPECT_NE(mapped.pData, nullptr);
    // A subresource that is already mapped cannot be mapped again until Unmap. After Unmap, a
    // no-overwrite map succeeds.
    EXPECT_EQ(m_Gpu.pContext->Map(pDynamic, 0, GpuMap::WriteNoOverwrite, 0, &mapped), E_INVALIDARG) << "already mapped";
    m_Gpu.pContext->Unmap(pDynamic, 0);
    EXPECT_EQ(m_Gpu.pContext->Map(pDynamic, 0, GpuMap::WriteNoOverwrite, 0, &mapped), S_OK);
    m_Gpu.pContext->Unmap(pDynamic, 0);
    pDynamic->Release();
    pDefault->Release();
}

TEST(GpuDeviceOverride, InjectedFeatureLevelIsReported)
{
    GpuDevice* pDevice = nullptr;
    GpuFeatureLevel level = GpuFeatureLevel::Level_11_0;
    {
        // The override is in force only inside this scope, while the device is created. The level
        // it injects must still be the one returned and the one the device reports after the scope
        // closes.
        const GpuFeatureLevelOverride override(GpuFeatureLevel::Level_10_1);
        ASSERT_EQ(GpuCreateDevice(nullptr, &pDevice, &level, nullptr), S_OK);
    }
    EXPECT_EQ(level, GpuFeatureLevel::Level_10_1);
    EXPECT_EQ(pDevice->GetFeatureLevel(), GpuFeatureLevel::Level_10_1);
    pDevice->Release();
}
}

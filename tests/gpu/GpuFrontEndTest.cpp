// The GPU layer's front end on the null back end: every rule it checks
// refuses with its own reason (said once per device), every valid call is
// accepted, references and bound state are kept, and objects may outlive
// their device. No display and no GL are needed.
#include "platform/gpu/GpuMessages.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/gpu/GpuRefusal.h"
#include "tests/support/GpuTestDevice.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Record is handed to the handler as a function with no state of its own, so the messages it
// collects live in this static rather than in the fixture.
std::vector<std::string>& Said()
{
    static std::vector<std::string> messages;
    return messages;
}
void Record(const char* message) { Said().emplace_back(message); }

class GpuFrontEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The static outlives each test, so it is cleared first; each test then counts only the
        // messages its own calls produce.
        Said().clear();
        ASSERT_TRUE(m_Gpu) << m_Gpu.Failure();
        // Every expectation below relies on the null back end, so any other driver ends the test
        // here.
        ASSERT_EQ(m_Gpu.pDevice->GetDriverType(), GpuDriverType::Null);
    }

    // Creation is expected to succeed, and the object goes into m_Keep for TearDown to release. A
    // failed creation pushes null, which TearDown skips.
    GpuTexture2D* Texture(GpuTexture2DDesc desc, const GpuSubresourceData* pData = nullptr)
    {
        GpuTexture2D* pTexture = nullptr;
        EXPECT_EQ(m_Gpu.pDevice->CreateTexture2D(&desc, pData, &pTexture), S_OK);
        m_Keep.push_back(pTexture);
        return pTexture;
    }
    GpuBuffer* Buffer(std::uint32_t bytes, GpuUsage usage, std::uint32_t bind, std::uint32_t cpu = 0)
    {
        GpuBufferDesc desc;
        desc.ByteWidth = bytes;
        desc.Usage = usage;
        desc.BindFlags = bind;
        desc.CPUAccessFlags = cpu;
        GpuBuffer* pBuffer = nullptr;
        EXPECT_EQ(m_Gpu.pDevice->CreateBuffer(&desc, nullptr, &pBuffer), S_OK);
        m_Keep.push_back(pBuffer);
        return pBuffer;
    }
    // ClearState first drops the context's references to whatever is still bound. Then each kept
    // object gets the one Release that balances its creation.
    void TearDown() override
    {
        if (m_Gpu.pContext)
            m_Gpu.pContext->ClearState();
        for (GpuObject* pObject : m_Keep)
            if (pObject)
                pObject->Release();
    }

    // Declared before m_Gpu, so the handler is built before the device and destroyed after it.
    GpuScopedMessageHandler m_Handler{&Record};
    GpuTestDevice m_Gpu{GpuDriverType::Null};
    std::vector<GpuObject*> m_Keep;
};

constexpr std::uint32_t kColour = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
constexpr std::uint32_t kDepth = GPU_BIND_DEPTH_STENCIL | GPU_BIND_SHADER_RESOURCE;

// Each case is run twice. The first run must return the expected result and add exactly one
// message containing its reason's text; the second must return the same result and add nothing.
// After that, all reason texts must differ, and a second device must say a reason again.
TEST_F(GpuFrontEnd, EachBrokenRuleIsRefusedWithItsReasonOnce)
{
    GpuDevice* pDevice = m_Gpu.pDevice;
    GpuDeviceContext* pContext = m_Gpu.pContext;
    GpuTexture2D* pColour = Texture(GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, kColour));
    GpuTexture2D* pDepthTexture = Texture(GpuTestTextureDesc(4, 4, GpuFormat::R32_TYPELESS, kDepth));
    GpuTexture2D* pPlain = Texture(GpuTestTextureDesc(4, 4, GpuFormat::R32_FLOAT, GPU_BIND_SHADER_RESOURCE));
    GpuTexture2D* pUnsampled = Texture(GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_RENDER_TARGET));
    GpuBuffer* pDefault = Buffer(64, GpuUsage::Default, GPU_BIND_VERTEX_BUFFER);
    GpuBuffer* pDynamic = Buffer(64, GpuUsage::Dynamic, GPU_BIND_VERTEX_BUFFER, GPU_CPU_ACCESS_WRITE);
    const std::uint32_t texels[16] = {};

    using Call = std::function<HRESULT()>;
    // Each factory returns a closure that captures its description by value, so a case can be run
    // twice and outlive the call that built it.
    const auto buffer = [pDevice](GpuBufferDesc desc, bool withData)
    {
        return [pDevice, desc, withData]
        {
            const std::uint32_t data[4] = {};
            const GpuSubresourceData init{data, 0, 0};
            // The seed of 1 shows that a refused creation writes null into the out-pointer.
            GpuBuffer* pBuffer = reinterpret_cast<GpuBuffer*>(1);
            const HRESULT hr = pDevice->CreateBuffer(&desc, withData ? &init : nullptr, &pBuffer);
            EXPECT_EQ(pBuffer, nullptr);
            return hr;
        };
    };
    const auto texture = [pDevice](GpuTexture2DDesc desc, std::vector<GpuSubresourceData> data = {})
    {
        return [pDevice, desc, data]
        {
            GpuTexture2D* pTexture = reinterpret_cast<GpuTexture2D*>(1);
            const HRESULT hr = pDevice->CreateTexture2D(&desc, data.empty() ? nullptr : data.data(), &pTexture);
            EXPECT_EQ(pTexture, nullptr);
            return hr;
        };
    };
    const auto shaderView = [pDevice](GpuResource* pResource, std::optional<GpuShaderResourceViewDesc> desc)
    {
        return [=]
        {
            GpuShaderResourceView* pView = reinterpret_cast<GpuShaderResourceView*>(1);
            const HRESULT hr = pDevice->CreateShaderResourceView(pResource, desc ? &*desc : nullptr, &pView);
            EXPECT_TRUE(!pResource || pView == nullptr); // without a resource the out-pointer is left alone
            return hr;
        };
    };
    const auto renderView = [pDevice](GpuResource* pResource, std::optional<GpuRenderTargetViewDesc> desc)
    {
        return [=]
        {
            // The render-view and layout closures check only the result, so their out-pointers
            // start as null.
            GpuRenderTargetView* pView = nullptr;
            return pDevice->CreateRenderTargetView(pResource, desc ? &*desc : nullptr, &pView);
        };
    };
    const auto layout = [pDevice](std::vector<GpuInputElementDesc> elements, std::vector<const char*> signature)
    {
        return [=]
        {
            GpuInputSignature inputs;
            // Each name becomes a four-component Float32 input. An empty list passes no signature
            // at all, so only the elements are checked.
            for (const char* name : signature)
                inputs.Parameters.push_back({name, 0, 0, 0xF, GpuRegisterComponentType::Float32, -1});
            GpuInputLayout* pLayout = nullptr;
            return pDevice->CreateInputLayout(elements.data(), static_cast<std::uint32_t>(elements.size()),
                                              signature.empty() ? nullptr : &inputs, &pLayout);
        };
    };
    // Void calls give no result, so the wrapper returns S_FALSE. For these cases the refusal shows
    // only as the message count and its text.
    const auto noted = [](std::function<void()> call)
    {
        return [call]
        {
            call();
            return S_FALSE;
        };
    };
    // 12 bytes is not a multiple of 16, which constant buffers require.
    GpuBufferDesc constant{12, GpuUsage::Default, GPU_BIND_CONSTANT_BUFFER, 0, 0, 0};
    // Staging usage together with the vertex bind flag is the refused combination.
    GpuBufferDesc staging{16, GpuUsage::Staging, GPU_BIND_VERTEX_BUFFER, GPU_CPU_ACCESS_READ, 0, 0};
    GpuTexture2DDesc multisampled = GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, kColour);
    multisampled.SampleDesc.Count = 4;
    GpuTexture2DDesc tooManyMips = GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, kColour);
    // A 4x4 texture's full chain has three mips (4, 2, 1), so four is one too many.
    tooManyMips.MipLevels = 4;
    GpuTexture2DDesc immutable = GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_SHADER_RESOURCE);
    immutable.Usage = GpuUsage::Immutable;
    GpuTexture2DDesc twoMips = immutable;
    // Immutable with two mips needs data for both, and the case gives null for the second.
    twoMips.MipLevels = 2;
    GpuTexture2DDesc dynamic = GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_SHADER_RESOURCE);
    dynamic.Usage = GpuUsage::Dynamic;
    dynamic.CPUAccessFlags = GPU_CPU_ACCESS_WRITE;
    // Two mips on a dynamic texture are refused, as the case below expects.
    dynamic.MipLevels = 2;
    GpuShaderResourceViewDesc deepMip;
    // Mip 3 lies past the last mip that pPlain has.
    deepMip.MostDetailedMip = 3;
    GpuShaderResourceViewDesc volume;
    volume.ViewDimension = GpuViewDimension::Texture3D;
    GpuShaderResourceViewDesc cube;
    cube.ViewDimension = GpuViewDimension::TextureCube;
    GpuShaderResourceViewDesc slices;
    slices.ViewDimension = GpuViewDimension::Texture2DArray;
    // Slice 1 does not exist in pPlain, which has a single slice; the "cube of one slice" case
    // shows that GpuTestTextureDesc gives one.
    slices.FirstArraySlice = 1;
    slices.ArraySize = 1;
    GpuRenderTargetViewDesc mip2;
    // Mip 2 lies past the mips pColour has.
    mip2.MipSlice = 2;
    GpuRenderTargetViewDesc cubeTarget;
    cubeTarget.ViewDimension = GpuViewDimension::TextureCube;
    GpuRenderTargetViewDesc arrayTarget;
    arrayTarget.ViewDimension = GpuViewDimension::Texture2DArray;
    // Two slices exceed the one slice pColour has.
    arrayTarget.ArraySize = 2;
    GpuRenderTargetViewDesc typelessTarget;
    typelessTarget.Format = GpuFormat::R8G8B8A8_TYPELESS;
    const GpuInputElementDesc position{
        "POSITION", 0, GpuFormat::R32G32B32_FLOAT, 0, GPU_APPEND_ALIGNED_ELEMENT, GpuInputClassification::PerVertexData,
        0};
    GpuInputElementDesc noFormat = position;
    // BC1 is block compressed and has no vertex attribute format.
    noFormat.Format = GpuFormat::BC1_UNORM;
    GpuInputElementDesc systemValue = position;
    // An SV_ semantic is a system value, and the layout may not feed it.
    systemValue.SemanticName = "SV_Position";
    GpuRasterizerDesc noCull;
    // Cull mode 0, blend operation 9, comparison 0 and filter 0x2 are each expected to be refused
    // by their state's check.
    noCull.CullMode = static_cast<GpuCullMode>(0);
    GpuBlendDesc badOp;
    badOp.RenderTarget[0].BlendEnable = true;
    badOp.RenderTarget[0].BlendOp = static_cast<GpuBlendOp>(9);
    GpuDepthStencilDesc badDepth;
    badDepth.DepthFunc = static_cast<GpuComparisonFunc>(0);
    GpuSamplerDesc badFilter;
    badFilter.Filter = static_cast<GpuFilter>(0x2);

    // Run is called twice. Result is the HRESULT expected both times, and Reason is the refusal
    // whose text the single message must contain.
    struct Case
    {
        const char* Name;
        Call Run;
        HRESULT Result;
        GpuRefusal Reason;
    };
    // No two cases share a reason: a reason is said only once per device, so a repeat would add no
    // message and fail the count check.
    const Case cases[] = {
        {"buffer without bytes", buffer({0, GpuUsage::Default, GPU_BIND_VERTEX_BUFFER, 0, 0, 0}, true), E_INVALIDARG,
         GpuRefusal::BufferEmpty},
        {"constant buffer of 12 bytes", buffer(constant, true), E_INVALIDARG, GpuRefusal::BufferConstantSize},
        {"immutable buffer without data", buffer({16, GpuUsage::Immutable, GPU_BIND_VERTEX_BUFFER, 0, 0, 0}, false),
         E_INVALIDARG, GpuRefusal::BufferImmutableWithoutData},
        {"dynamic buffer without CPU write", buffer({16, GpuUsage::Dynamic, GPU_BIND_VERTEX_BUFFER, 0, 0, 0}, false),
         E_INVALIDARG, GpuRefusal::BufferDynamicWithoutWrite},
        {"staging buffer with a bind flag", buffer(staging, false), E_INVALIDARG, GpuRefusal::BufferStagingAccess},
        {"texture wider than 16384", texture(GpuTestTextureDesc(16385, 4, GpuFormat::R8G8B8A8_UNORM, kColour)),
         E_INVALIDARG, GpuRefusal::TextureSize},
        {"multisampled texture", texture(multisampled), E_INVALIDARG, GpuRefusal::TextureMultisampled},
        {"texture of a view-only format",
         texture(GpuTestTextureDesc(4, 4, GpuFormat::R24_UNORM_X8_TYPELESS, GPU_BIND_SHADER_RESOURCE)), E_INVALIDARG,
         GpuRefusal::TextureFormat},
        {"more mips than the chain", texture(tooManyMips), E_INVALIDARG, GpuRefusal::TextureMipLevels},
        {"depth and colour target at once",
         texture(GpuTestTextureDesc(4, 4, GpuFormat::R32_TYPELESS, GPU_BIND_DEPTH_STENCIL | GPU_BIND_RENDER_TARGET)),
         E_INVALIDARG, GpuRefusal::TextureDepthAndColour},
        {"colour format as depth", texture(GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_DEPTH_STENCIL)),
         E_INVALIDARG, GpuRefusal::TextureDepthBindFormat},
        {"sampled depth format", texture(GpuTestTextureDesc(4, 4, GpuFormat::D32_FLOAT, kDepth)), E_INVALIDARG,
         GpuRefusal::TextureSampledDepth},
        {"depth format without its bind flag",
         texture(GpuTestTextureDesc(4, 4, GpuFormat::D16_UNORM, GPU_BIND_RENDER_TARGET)), E_INVALIDARG,
         GpuRefusal::TextureDepthWithoutBind},
        {"compressed render target", texture(GpuTestTextureDesc(4, 4, GpuFormat::BC1_UNORM, GPU_BIND_RENDER_TARGET)),
         E_INVALIDARG, GpuRefusal::TextureCompressedTarget},
        {"generated mips without a shader view",
         texture(GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_RENDER_TARGET,
                                    GPU_RESOURCE_MISC_GENERATE_MIPS)),
         E_INVALIDARG, GpuRefusal::TextureGenerateMips},
        {"cube of one slice",
         texture(GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, GPU_BIND_SHADER_RESOURCE,
                                    GPU_RESOURCE_MISC_TEXTURECUBE)),
         E_INVALIDARG, GpuRefusal::TextureCube},
        {"immutable texture without data", texture(immutable), E_INVALIDARG, GpuRefusal::TextureImmutableWithoutData},
        {"dynamic texture of two mips", texture(dynamic), E_INVALIDARG, GpuRefusal::TextureDynamic},
        {"second mip's data missing", texture(twoMips, {{texels, 16, 0}, {nullptr, 0, 0}}), E_INVALIDARG,
         GpuRefusal::TextureMissingData},
        {"rows shorter than the format's", texture(immutable, {{texels, 8, 0}}), E_INVALIDARG,
         GpuRefusal::UploadRowPitch},
        {"shader view of nothing", shaderView(nullptr, std::nullopt), E_INVALIDARG, GpuRefusal::ShaderViewArgument},
        {"shader view of an unsampled texture", shaderView(pUnsampled, std::nullopt), E_INVALIDARG,
         GpuRefusal::ShaderViewResource},
        {"typeless shader view", shaderView(pDepthTexture, std::nullopt), E_INVALIDARG, GpuRefusal::ShaderViewFormat},
        {"shader view below the last mip", shaderView(pPlain, deepMip), E_INVALIDARG, GpuRefusal::ShaderViewMips},
        {"volume view", shaderView(pPlain, volume), E_INVALIDARG, GpuRefusal::ShaderViewDimension},
        {"cube view of a flat texture", shaderView(pPlain, cube), E_INVALIDARG, GpuRefusal::ShaderViewNotCube},
        {"array view past the slices", shaderView(pPlain, slices), E_INVALIDARG, GpuRefusal::ShaderViewSlices},
        {"render view of a sampled-only texture", renderView(pPlain, std::nullopt), E_INVALIDARG,
         GpuRefusal::RenderViewResource},
        {"render view below the last mip", renderView(pColour, mip2), E_INVALIDARG, GpuRefusal::TargetViewMip},
        {"cube render view", renderView(pColour, cubeTarget), E_INVALIDARG, GpuRefusal::TargetViewDimension},
        {"render view past the slices", renderView(pColour, arrayTarget), E_INVALIDARG, GpuRefusal::TargetViewSlices},
        {"typeless render view", renderView(pColour, typelessTarget), E_INVALIDARG, GpuRefusal::RenderViewFormat},
        {"depth view of another depth format",
         [&]
         {
             GpuDepthStencilViewDesc desc;
             // D24_UNORM_S8_UINT does not match the R32_TYPELESS storage of pDepthTexture.
             desc.Format = GpuFormat::D24_UNORM_S8_UINT;
             GpuDepthStencilView* pView = nullptr;
             return pDevice->CreateDepthStencilView(pDepthTexture, &desc, &pView);
         },
         E_INVALIDARG, GpuRefusal::DepthViewFormat},
        {"layout of a compressed element", layout({noFormat}, {}), E_INVALIDARG, GpuRefusal::LayoutElement},
        {"layout of a system value", layout({systemValue}, {}), E_INVALIDARG, GpuRefusal::LayoutSemantic},
        {"two elements of one semantic", layout({position, position}, {}), E_INVALIDARG,
         GpuRefusal::LayoutSharedLocation},
        {"signature input left unfed", layout({position}, {"POSITION", "NORMAL"}), E_INVALIDARG,
         GpuRefusal::LayoutUnfedInput},
        {"cull mode 0",
         [&]
         {
             GpuRasterizerState* p = nullptr;
             return pDevice->CreateRasterizerState(&noCull, &p);
         },
         E_INVALIDARG, GpuRefusal::RasterizerState},
        {"blend operation 9",
         [&]
         {
             GpuBlendState* p = nullptr;
             return pDevice->CreateBlendState(&badOp, &p);
         },
         E_INVALIDARG, GpuRefusal::BlendState},
        {"depth comparison 0",
         [&]
         {
             GpuDepthStencilState* p = nullptr;
             return pDevice->CreateDepthStencilState(&badDepth, &p);
         },
         E_INVALIDARG, GpuRefusal::DepthStencilState},
        {"filter 0x2",
         [&]
         {
             GpuSamplerState* p = nullptr;
             return pDevice->CreateSamplerState(&badFilter, &p);
         },
         E_INVALIDARG, GpuRefusal::SamplerState},
        {"map into nothing", [&] { return pContext->Map(pDynamic, 0, GpuMap::WriteDiscard, 0, nullptr); }, E_INVALIDARG,
         GpuRefusal::MapArgument},
        {"map of a default buffer",
         [&]
         {
             GpuMappedSubresource m;
             return pContext->Map(pDefault, 0, GpuMap::WriteDiscard, 0, &m);
         },
         E_INVALIDARG, GpuRefusal::MapMode},
        {"second map of a subresource",
         [&]
         {
             GpuMappedSubresource m;
             // The first map succeeds so that the second meets a subresource that is already
             // mapped. Unmap before returning lets the second run of this case start clean.
             EXPECT_EQ(pContext->Map(pDynamic, 0, GpuMap::WriteDiscard, 0, &m), S_OK);
             const HRESULT hr = pContext->Map(pDynamic, 0, GpuMap::WriteNoOverwrite, 0, &m);
             pContext->Unmap(pDynamic, 0);
             return hr;
         },
         E_INVALIDARG, GpuRefusal::MapSubresource},
        {"draw without a topology", noted([&] { pContext->Draw(3, 0); }), S_FALSE, GpuRefusal::DrawTopology},
        {"indexed draw without indices", noted([&] { pContext->DrawIndexed(3, 0, 0); }), S_FALSE,
         GpuRefusal::DrawIndexBuffer},
        {"update of a dynamic buffer", noted([&] { pContext->UpdateSubresource(pDynamic, 0, nullptr, texels, 0, 0); }),
         S_FALSE, GpuRefusal::UpdateArgument},
        {"update past the texture",
         noted(
             [&]
             {
                 // The box reaches past the edge of the 4x4 texture.
                 const GpuBox box{2, 2, 0, 5, 3, 1};
                 pContext->UpdateSubresource(pPlain, 0, &box, texels, 0, 0);
             }),
         S_FALSE, GpuRefusal::UpdateBox},
        {"copy of a buffer into a texture", noted([&] { pContext->CopyResource(pColour, pDefault); }), S_FALSE,
         GpuRefusal::CopyMismatch},
        {"pixel past the texture",
         [&]
         {
             std::uint8_t rgba[4];
             // x = 4 is one past the last column of the 4-wide texture.
             return GpuReadPixel(pContext, pColour, 4, 0, rgba);
         },
         E_INVALIDARG, GpuRefusal::ReadArgument},
        {"pixel of a float texture",
         [&]
         {
             std::uint8_t rgba[4];
             // GpuReadPixel fills 8-bit RGBA, and an R32_FLOAT texture is refused for it.
             return GpuReadPixel(pContext, pPlain, 0, 0, rgba);
         },
         E_INVALIDARG, GpuRefusal::ReadPixelFormat},
    };
    // Creating the textures and buffers above must say nothing; otherwise the per-case counts
    // would start off.
    ASSERT_TRUE(Said().empty()) << Said().front();
    for (const Case& c : cases)
    {
        const std::string reason = GpuRefusalText(c.Reason);
        const std::size_t before = Said().size();
        EXPECT_EQ(c.Run(), c.Result) << c.Name;
        ASSERT_EQ(Said().size(), before + 1) << c.Name;
        EXPECT_NE(Said().back().find(reason), std::string::npos) << c.Name << ": " << Said().back();
        // The second call returns the same result but adds no message, because the reason was
        // already said on this device.
        EXPECT_EQ(c.Run(), c.Result) << c.Name << ", twice";
        EXPECT_EQ(Said().size(), before + 1) << c.Name << ": said once per device";
    }
    // Every rule has a reason of its own.
    std::vector<std::string> texts;
    // Walks every value below Count. Sorting and then searching for equal neighbours finds any
    // text shared by two reasons.
    for (int i = 0; i < static_cast<int>(GpuRefusal::Count); ++i)
        texts.emplace_back(GpuRefusalText(static_cast<GpuRefusal>(i)));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());

    // Another device says it again.
    GpuTestDevice other(GpuDriverType::Null);
    GpuBuffer* pBuffer = nullptr;
    GpuBufferDesc empty;
    // A default description is expected to fail as empty. m_Gpu already said this reason, so the
    // message here shows that the once-only memory is kept per device.
    EXPECT_EQ(other.pDevice->CreateBuffer(&empty, nullptr, &pBuffer), E_INVALIDARG);
    EXPECT_NE(Said().back().find(GpuRefusalText(GpuRefusal::BufferEmpty)), std::string::npos);
}

// Valid use of each object kind and call, in the order create, map, bind, draw, update, read and
// clear. The handler must hear nothing, and reads give zeros because nothing is drawn.
TEST_F(GpuFrontEnd, TheNullBackEndAcceptsEveryValidCallAndDrawsNothing)
{
    GpuDevice* pDevice = m_Gpu.pDevice;
    GpuDeviceContext* pContext = m_Gpu.pContext;
    EXPECT_EQ(pDevice->GetFeatureLevel(), GpuFeatureLevel::Level_11_0);
    GpuTexture2D* pColour = Texture(GpuTestTextureDesc(8, 8, GpuFormat::R8G8B8A8_UNORM, kColour));
    // R24G8_TYPELESS storage is read below through a D24_UNORM_S8_UINT depth view.
    GpuTexture2D* pDepth = Texture(GpuTestTextureDesc(8, 8, GpuFormat::R24G8_TYPELESS, kDepth));
    GpuTexture2DDesc cubeDesc =
        GpuTestTextureDesc(4, 4, GpuFormat::BC1_UNORM, GPU_BIND_SHADER_RESOURCE, GPU_RESOURCE_MISC_TEXTURECUBE);
    // A cube needs six slices, and BC1 is accepted for a cube that is only sampled.
    cubeDesc.ArraySize = 6;
    GpuTexture2D* pCube = Texture(cubeDesc);
    GpuTexture2DDesc stagingDesc = GpuTestTextureDesc(8, 8, GpuFormat::R8G8B8A8_UNORM, 0);
    stagingDesc.Usage = GpuUsage::Staging;
    stagingDesc.CPUAccessFlags = GPU_CPU_ACCESS_READ;
    GpuTexture2D* pStaging = Texture(stagingDesc);
    GpuBuffer* pVertices = Buffer(96, GpuUsage::Dynamic, GPU_BIND_VERTEX_BUFFER, GPU_CPU_ACCESS_WRITE);
    GpuBuffer* pIndices = Buffer(12, GpuUsage::Default, GPU_BIND_INDEX_BUFFER);
    // A staging buffer with no bind flag and CPU read and write is valid, unlike the refused
    // staging case with a vertex bind flag.
    GpuBuffer* pReadable = Buffer(96, GpuUsage::Staging, 0, GPU_CPU_ACCESS_READ | GPU_CPU_ACCESS_WRITE);
    ASSERT_NE(pCube, nullptr);

    GpuShaderResourceView* pColourView = nullptr;
    GpuShaderResourceView* pCubeView = nullptr;
    GpuRenderTargetView* pTarget = nullptr;
    GpuDepthStencilView* pDepthView = nullptr;
    ASSERT_EQ(pDevice->CreateShaderResourceView(pColour, nullptr, &pColourView), S_OK);
    ASSERT_EQ(pDevice->CreateShaderResourceView(pCube, nullptr, &pCubeView), S_OK);
    ASSERT_EQ(pDevice->CreateRenderTargetView(pColour, nullptr, &pTarget), S_OK);
    GpuDepthStencilViewDesc dsv;
    dsv.Format = GpuFormat::D24_UNORM_S8_UINT;
    ASSERT_EQ(pDevice->CreateDepthStencilView(pDepth, &dsv, &pDepthView), S_OK);
    const GpuInputElementDesc elements[] = {{"POSITION", 0, GpuFormat::R32G32B32_FLOAT, 0, GPU_APPEND_ALIGNED_ELEMENT,
                                             GpuInputClassification::PerVertexData, 0},
                                            {"COLOR", 0, GpuFormat::R8G8B8A8_UNORM, 0, GPU_APPEND_ALIGNED_ELEMENT,
                                             GpuInputClassification::PerVertexData, 0}};
    GpuInputLayout* pLayout = nullptr;
    ASSERT_EQ(pDevice->CreateInputLayout(elements, 2, nullptr, &pLayout), S_OK);
    // The append-aligned COLOR follows the 12-byte R32G32B32 POSITION, so its offset is 12.
    EXPECT_EQ(pLayout->Attributes()[1].Offset, 12u);
    GpuSamplerState* pSampler = nullptr;
    GpuSamplerDesc sampler;
    ASSERT_EQ(pDevice->CreateSamplerState(&sampler, &pSampler), S_OK);
    GpuBlendState* pBlend = nullptr;
    GpuBlendDesc blend;
    ASSERT_EQ(pDevice->CreateBlendState(&blend, &pBlend), S_OK);

    GpuMappedSubresource mapped;
    ASSERT_EQ(pContext->Map(pVertices, 0, GpuMap::WriteDiscard, 0, &mapped), S_OK);
    ASSERT_NE(mapped.pData, nullptr);
    std::memset(mapped.pData, 0x5A, 96); // the whole buffer is writable
    pContext->Unmap(pVertices, 0);
    ASSERT_EQ(pContext->Map(pReadable, 0, GpuMap::ReadWrite, 0, &mapped), S_OK);
    // For a buffer, the row pitch is its whole byte width, 96.
    EXPECT_EQ(mapped.RowPitch, 96u);
    pContext->Unmap(pReadable, 0);
    ASSERT_EQ(pContext->Map(pStaging, 0, GpuMap::Read, 0, &mapped), S_OK);
    // 8 texels x 4 bytes = 32 bytes per row.
    EXPECT_EQ(mapped.RowPitch, 32u);
    EXPECT_EQ(static_cast<const std::uint8_t*>(mapped.pData)[0], 0) << "nothing drawn: reads are zero";
    pContext->Unmap(pStaging, 0);

    const float clear[4] = {1, 0, 0, 1};
    pContext->OMSetRenderTargets(1, &pTarget, pDepthView);
    pContext->ClearRenderTargetView(pTarget, clear);
    pContext->ClearDepthStencilView(pDepthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
    const GpuViewport viewport{0, 0, 8, 8, 0, 1};
    pContext->RSSetViewports(1, &viewport);
    pContext->OMSetBlendState(pBlend, nullptr, 0xFFFFFFFFu);
    pContext->IASetInputLayout(pLayout);
    // The stride is 12 position bytes plus 4 R8G8B8A8 colour bytes, so the 96-byte buffer holds
    // six vertices.
    const std::uint32_t stride = 16;
    const std::uint32_t offset = 0;
    pContext->IASetVertexBuffers(0, 1, &pVertices, &stride, &offset);
    // The 12-byte index buffer holds six 16-bit indices, which the update below fills.
    pContext->IASetIndexBuffer(pIndices, GpuFormat::R16_UINT, 0);
    pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);
    pContext->PSSetShaderResources(0, 1, &pCubeView);
    pContext->PSSetSamplers(0, 1, &pSampler);
    pContext->Draw(3, 0);
    pContext->DrawIndexed(6, 0, 0);
    pContext->DrawInstanced(3, 4, 0, 0);
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 0};
    pContext->UpdateSubresource(pIndices, 0, nullptr, indices, 0, 0);
    pContext->GenerateMips(pColourView);
    std::uint8_t rgba[4] = {9, 9, 9, 9};
    EXPECT_EQ(GpuReadPixel(pContext, pColour, 7, 7, rgba), S_OK);
    // The seed of 9 shows the read wrote the bytes. A sum of zero shows that even the red clear
    // left nothing on the null back end.
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 0);
    pContext->ClearState();
    EXPECT_TRUE(Said().empty()) << Said().front();

    // These objects were made directly rather than through m_Keep, so the test releases them
    // itself.
    for (GpuObject* pObject :
         std::initializer_list<GpuObject*>{pColourView, pCubeView, pTarget, pDepthView, pLayout, pSampler, pBlend})
        pObject->Release();
}

// Follows references through creating a view, binding it twice, reading it back, and ClearState.
// Also checks that the viewport getter reports the bound count.
TEST_F(GpuFrontEnd, TheContextHoldsWhatIsBoundUntilReplacedOrCleared)
{
    GpuTexture2D* pColour = Texture(GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, kColour));
    GpuRenderTargetView* pTarget = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateRenderTargetView(pColour, nullptr, &pTarget), S_OK);
    // The view adds one reference to the creator's.
    EXPECT_EQ(pColour->GetRefCount(), 2u) << "the view holds its texture";
    m_Gpu.pContext->OMSetRenderTargets(1, &pTarget, nullptr);
    // Binding adds the context's reference to the creator's.
    EXPECT_EQ(pTarget->GetRefCount(), 2u);
    m_Gpu.pContext->OMSetRenderTargets(1, &pTarget, nullptr);
    EXPECT_EQ(pTarget->GetRefCount(), 2u) << "binding again takes no second reference";
    GpuRenderTargetView* pBound[2] = {};
    // The seed shows that the getter writes null when no depth view is bound.
    GpuDepthStencilView* pBoundDepth = reinterpret_cast<GpuDepthStencilView*>(1);
    m_Gpu.pContext->OMGetRenderTargets(2, pBound, &pBoundDepth);
    EXPECT_EQ(pBound[0], pTarget);
    EXPECT_EQ(pBound[1], nullptr);
    EXPECT_EQ(pBoundDepth, nullptr);
    // The getter hands back an added reference. Without this Release, the count at the later
    // Release would be 2, not 1.
    pBound[0]->Release();
    const GpuViewport viewports[2] = {{0, 0, 4, 4, 0, 1}, {1, 1, 2, 2, 0, 1}};
    m_Gpu.pContext->RSSetViewports(2, viewports);
    // One viewport is asked for, and read has room for only one.
    std::uint32_t count = 1;
    GpuViewport read[1];
    m_Gpu.pContext->RSGetViewports(&count, read);
    EXPECT_EQ(count, 2u) << "the count bound, whatever was asked";
    EXPECT_EQ(read[0].Width, 4.0f);

    EXPECT_EQ(pTarget->Release(), 1u) << "the context still holds it";
    m_Gpu.pContext->ClearState();
    // ClearState drops the context's reference, the view's last, so the view goes and releases the
    // texture, which is left with only the test's own reference.
    EXPECT_EQ(pColour->GetRefCount(), 1u) << "cleared: the view went, and with it its hold";
    count = 1;
    m_Gpu.pContext->RSGetViewports(&count, read);
    // After ClearState no viewports are bound.
    EXPECT_EQ(count, 0u);
}

// The context and device are released while a texture, a view and a binding of that view still
// exist.
TEST_F(GpuFrontEnd, ObjectsMayOutliveTheirDevice)
{
    GpuTexture2D* pColour = Texture(GpuTestTextureDesc(4, 4, GpuFormat::R8G8B8A8_UNORM, kColour));
    GpuShaderResourceView* pView = nullptr;
    ASSERT_EQ(m_Gpu.pDevice->CreateShaderResourceView(pColour, nullptr, &pView), S_OK);
    m_Gpu.pContext->PSSetShaderResources(0, 1, &pView);
    GpuSafeRelease(m_Gpu.pContext);
    GpuSafeRelease(m_Gpu.pDevice);
    // The device is gone: the objects only forget their back-end names.
    std::uint8_t rgba[4];
    // With the device gone, the read must still answer E_FAIL and say the DeviceGone reason
    // through the handler, which is still installed.
    EXPECT_EQ(GpuReadPixel(nullptr, pColour, 0, 0, rgba), E_FAIL);
    EXPECT_NE(Said().back().find(GpuRefusalText(GpuRefusal::DeviceGone)), std::string::npos);
    // The texture is released later through m_Keep in TearDown.
    pView->Release();
}
}

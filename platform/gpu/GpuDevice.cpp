/*
 * Validates every creation call and completes descriptions with defaults before asking the back
 * end to make native objects. The back end is the null one or GL, chosen by driver type. A broken
 * rule is logged in the shared token's refusal log, whose HRESULT is returned with the out-pointer
 * null. Initialize creates that token and the immediate context, and each created object keeps the
 * token. Destruction clears the context, then marks the token dead. Pipeline states live in the
 * front end only, while buffers, textures, views, layouts and samplers also get native handles.
 */
#include "platform/gpu/GpuDevice.h"

#include "platform/gpu/GpuAdapter.h"
#include "platform/gpu/GpuBackEnd.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/VertexInputLocations.h"
#include "platform/gpu/gl/GlBackEnd.h"
#include "platform/gpu/null/NullBackEnd.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

using R = GpuRefusal;

namespace
{
// The feature level that devices report in place of their back end's. It is set and restored only
// by GpuFeatureLevelOverride, and empty means no override.
std::optional<GpuFeatureLevel> g_FeatureLevelOverride;

// Counts one level plus each halving, rounded down, until the larger side reaches 1. For 640x480:
// 640, 320, 160, 80, 40, 20, 10, 5, 2, 1 gives 10 levels; a 1x1 texture gives 1.
std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    std::uint32_t size = std::max(width, height);
    while (size > 1)
    {
        size /= 2;
        ++levels;
    }
    return levels;
}

// The formats a depth-stencil view may use on a texture of each format.
GpuFormat DepthViewFormatFor(GpuFormat textureFormat)
{
    // Typeless storage and its depth format map to the same view format, so an R24G8_TYPELESS
    // texture takes only D24_UNORM_S8_UINT views. UNKNOWN marks a format that cannot be
    // depth-bound.
    switch (textureFormat)
    {
    case GpuFormat::R32_TYPELESS:
    case GpuFormat::D32_FLOAT: return GpuFormat::D32_FLOAT;
    case GpuFormat::R24G8_TYPELESS:
    case GpuFormat::D24_UNORM_S8_UINT: return GpuFormat::D24_UNORM_S8_UINT;
    case GpuFormat::R16_TYPELESS:
    case GpuFormat::D16_UNORM: return GpuFormat::D16_UNORM;
    case GpuFormat::R32G8X24_TYPELESS:
    case GpuFormat::D32_FLOAT_S8X24_UINT: return GpuFormat::D32_FLOAT_S8X24_UINT;
    default: return GpuFormat::UNKNOWN;
    }
}

bool ValidComparison(GpuComparisonFunc func)
{
    // Only enum values 1 through 8 are accepted; zero and anything higher are refused.
    return static_cast<std::uint32_t>(func) >= 1 && static_cast<std::uint32_t>(func) <= 8;
}

bool ValidBlend(GpuBlend blend)
{
    const auto value = static_cast<std::uint32_t>(blend);
    // Values 1 to 11 and 14 to 19 are accepted; 12, 13 and anything outside those ranges are
    // refused.
    return (value >= 1 && value <= 11) || (value >= 14 && value <= 19);
}

bool ValidBlendOp(GpuBlendOp op)
{
    const auto value = static_cast<std::uint32_t>(op);
    return value >= 1 && value <= 5;
}

bool ValidStencilOp(GpuStencilOp op)
{
    const auto value = static_cast<std::uint32_t>(op);
    return value >= 1 && value <= 8;
}

bool ValidAddressMode(GpuTextureAddressMode mode)
{
    const auto value = static_cast<std::uint32_t>(mode);
    return value >= 1 && value <= 5;
}

// The texture behind a render-target or depth-stencil view: a 2D texture
// made with the bind flag the view needs; null otherwise.
GpuTexture2D* TargetTexture(GpuResource* pResource, std::uint32_t bindFlag)
{
    // The type is checked before the static_cast, so a buffer passed as a target yields null
    // instead of a miscast pointer.
    if (pResource->GetType() != GpuResourceDimension::Texture2D)
        return nullptr;
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    // A texture without the needed bind flag also gives null, which callers turn into a resource
    // refusal.
    return (pTexture->Desc().BindFlags & bindFlag) ? pTexture : nullptr;
}

// Fills a render-target or depth-stencil view description (null: the whole
// texture in its own format) and checks its mip and slices against the
// texture. The format itself is the caller's to check.
template <typename ViewDesc>
std::optional<GpuRefusal> CompleteTargetViewDesc(const GpuTexture2DDesc& tex, const ViewDesc* pDesc, ViewDesc& desc)
{
    // A caller's description is copied whole. Without one, a view over every slice in the
    // texture's own format is built, and the other fields keep the description type's defaults.
    if (pDesc)
        desc = *pDesc;
    else
    {
        desc.Format = tex.Format;
        desc.ViewDimension = tex.ArraySize > 1 ? GpuViewDimension::Texture2DArray : GpuViewDimension::Texture2D;
        desc.ArraySize = tex.ArraySize;
    }
    // UNKNOWN in a caller's description also means the texture's own format.
    if (desc.Format == GpuFormat::UNKNOWN)
        desc.Format = tex.Format;
    if (desc.MipSlice >= tex.MipLevels)
        return R::TargetViewMip;
    // A plain 2D view always covers slice 0 alone, whatever slice fields the caller set. Any
    // dimension other than 2D or 2D array is refused.
    if (desc.ViewDimension == GpuViewDimension::Texture2D)
    {
        desc.FirstArraySlice = 0;
        desc.ArraySize = 1;
    }
    else if (desc.ViewDimension != GpuViewDimension::Texture2DArray)
        return R::TargetViewDimension;
    // The slice range must be non-empty and inside the texture. On a 4-slice texture,
    // FirstArraySlice 2 with ArraySize 3 reaches 5 and is refused.
    if (desc.ArraySize == 0 || desc.FirstArraySlice + desc.ArraySize > tex.ArraySize)
        return R::TargetViewSlices;
    return std::nullopt;
}

// The first rule a texture description breaks, once MipLevels is complete.
std::optional<GpuRefusal> CheckTextureDesc(const GpuTexture2DDesc& desc, const GpuSubresourceData* pInitialData)
{
    // Rules are tested in a fixed order, and only the first one broken is reported.
    const bool depthBind = (desc.BindFlags & GPU_BIND_DEPTH_STENCIL) != 0;
    const bool renderBind = (desc.BindFlags & GPU_BIND_RENDER_TARGET) != 0;
    if (depthBind && renderBind)
        return R::TextureDepthAndColour;
    // Depth binding needs a format DepthViewFormatFor knows. A depth format must also carry the
    // depth bind flag and must not be bound for sampling.
    if (depthBind && DepthViewFormatFor(desc.Format) == GpuFormat::UNKNOWN)
        return R::TextureDepthBindFormat;
    if (GpuIsDepthFormat(desc.Format) && (desc.BindFlags & GPU_BIND_SHADER_RESOURCE))
        return R::TextureSampledDepth;
    if (GpuIsDepthFormat(desc.Format) && !depthBind)
        return R::TextureDepthWithoutBind;
    if (GpuIsBlockCompressed(desc.Format) && (depthBind || renderBind))
        return R::TextureCompressedTarget;
    // Mip generation needs both render-target and shader-resource binding.
    if ((desc.MiscFlags & GPU_RESOURCE_MISC_GENERATE_MIPS) &&
        (!renderBind || !(desc.BindFlags & GPU_BIND_SHADER_RESOURCE)))
        return R::TextureGenerateMips;
    // A cube needs square faces and a multiple of 6 slices: 12 slices make two cubes, while 8 are
    // refused.
    if ((desc.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE) && (desc.ArraySize % 6 != 0 || desc.Width != desc.Height))
        return R::TextureCube;
    // An immutable texture cannot be written after creation, so its data must come with it.
    if (desc.Usage == GpuUsage::Immutable && (!pInitialData || !pInitialData->pSysMem))
        return R::TextureImmutableWithoutData;
    // A dynamic texture must have one mip and one slice and be CPU-writable.
    if (desc.Usage == GpuUsage::Dynamic &&
        (desc.MipLevels != 1 || desc.ArraySize != 1 || !(desc.CPUAccessFlags & GPU_CPU_ACCESS_WRITE)))
        return R::TextureDynamic;
    return std::nullopt;
}
}

// Uploads a region of one subresource, rows repacked tightly when the pitch
// has padding; shared with the context's updates.
HRESULT GpuUploadTextureRegion(GpuTexture2D* pTexture, const GpuTextureRegion& region, const void* pData,
                               std::uint32_t rowPitch)
{
    // Rows are repacked only when the caller's pitch is wider than a tight row. With a tight pitch
    // of 12, a pitch of 16 and 3 rows, 12 bytes are copied from offsets 0, 16 and 32 to offsets 0,
    // 12 and 24.
    const GpuTexture2DDesc& desc = pTexture->Desc();
    const std::uint32_t tightPitch = GpuRowPitch(desc.Format, region.Width);
    const std::uint32_t rows = GpuRowCount(desc.Format, region.Height);
    // A pitch of 0 means the rows are already tight; a pitch narrower than one row is refused.
    if (rowPitch == 0)
        rowPitch = tightPitch;
    if (rowPitch < tightPitch)
        return GpuInternal::Refusals(*pTexture).Refuse(R::UploadRowPitch);
    // Once the device is gone there is no back end to upload with, so the call is refused with
    // E_FAIL.
    GpuBackEnd* pBackEnd = GpuInternal::BackEndOf(*pTexture);
    if (!pBackEnd)
        return GpuInternal::Refusals(*pTexture).Refuse(R::DeviceGone, E_FAIL);
    std::vector<unsigned char> packed;
    const void* pixels = pData;
    if (rowPitch != tightPitch)
    {
        packed.resize(static_cast<std::size_t>(tightPitch) * rows);
        for (std::uint32_t row = 0; row < rows; ++row)
            std::memcpy(packed.data() + static_cast<std::size_t>(row) * tightPitch,
                        static_cast<const unsigned char*>(pData) + static_cast<std::size_t>(row) * rowPitch,
                        tightPitch);
        pixels = packed.data();
    }
    GpuInternal::NoteWrite(pTexture);
    return pBackEnd->UploadTexture(*pTexture, region, pixels);
}

// Saves the current override and installs the new one. The destructor restores the saved value, so
// overrides nest like scopes. Only devices whose Initialize runs inside the scope are affected.
GpuFeatureLevelOverride::GpuFeatureLevelOverride(GpuFeatureLevel level) : m_Previous(g_FeatureLevelOverride)
{
    g_FeatureLevelOverride = level;
}

GpuFeatureLevelOverride::~GpuFeatureLevelOverride() { g_FeatureLevelOverride = m_Previous; }

// The form without a driver type creates a hardware device.
HRESULT GpuCreateDevice(GpuAdapter* pAdapter, GpuDevice** ppDevice, GpuFeatureLevel* pFeatureLevel,
                        GpuDeviceContext** ppContext)
{
    return GpuCreateDevice(pAdapter, GpuDriverType::Hardware, ppDevice, pFeatureLevel, ppContext);
}

HRESULT GpuCreateDevice(GpuAdapter*, GpuDriverType driverType, GpuDevice** ppDevice, GpuFeatureLevel* pFeatureLevel,
                        GpuDeviceContext** ppContext)
{
    // If Initialize fails, the only reference is dropped, so nothing is kept and no out-pointer is
    // written.
    auto* pDevice = new GpuDevice(driverType);
    const HRESULT hr = pDevice->Initialize();
    if (FAILED(hr))
    {
        pDevice->Release();
        return hr;
    }
    // Out-pointers are filled only after success. The context is fetched before the device
    // reference is dropped when ppDevice is null.
    if (pFeatureLevel)
        *pFeatureLevel = pDevice->GetFeatureLevel();
    if (ppContext)
        pDevice->GetImmediateContext(ppContext);
    if (ppDevice)
        *ppDevice = pDevice;
    else
        pDevice->Release();
    return S_OK;
}

bool GpuInternal::DrawsPixels(const GpuDevice& device) { return device.m_pBackEnd->DrawsPixels(); }

// The Null driver type gets the null back end; every other type gets the GL one.
GpuDevice::GpuDevice(GpuDriverType driverType) : m_DriverType(driverType)
{
    if (driverType == GpuDriverType::Null)
        m_pBackEnd = std::make_unique<NullBackEnd>();
    else
        m_pBackEnd = std::make_unique<GlBackEnd>();
}

HRESULT GpuDevice::Initialize()
{
    // The back end's own level is taken first, and the override replaces it only after the back
    // end has succeeded.
    const HRESULT hr = m_pBackEnd->Initialize(m_FeatureLevel);
    if (FAILED(hr))
        return hr;
    if (g_FeatureLevelOverride)
        m_FeatureLevel = *g_FeatureLevelOverride;
    // Every object created later receives this token and reaches the back end and context through
    // it. On destruction the device clears it rather than freeing it.
    m_Token = std::make_shared<GpuContextToken>();
    m_Token->pBackEnd = m_pBackEnd.get();
    m_pImmediateContext = new GpuDeviceContext(this);
    m_Token->pContext = m_pImmediateContext;
    return S_OK;
}

GpuDevice::~GpuDevice()
{
    if (m_pImmediateContext)
    {
        // The back end is made current before ClearState, so unbinding acts on this device's
        // context.
        m_pBackEnd->MakeCurrent();
        m_pImmediateContext->ClearState();
        m_pImmediateContext->Release();
        m_pImmediateContext = nullptr;
    }
    if (m_Token)
    {
        // Objects that outlive the device still hold the token. Marking it dead and nulling its
        // pointers leaves them no path to the destroyed back end.
        m_Token->Alive = false;
        m_Token->pContext = nullptr;
        m_Token->pBackEnd = nullptr;
    }
    // The back end is destroyed last, once neither the context nor the token points at it.
    m_pBackEnd.reset();
}

void GpuDevice::GetImmediateContext(GpuDeviceContext** ppContext)
{
    // A null out-pointer is ignored; otherwise the caller receives an added reference.
    if (!ppContext)
        return;
    m_pImmediateContext->AddRef();
    *ppContext = m_pImmediateContext;
}

HRESULT GpuDevice::CreateBuffer(const GpuBufferDesc* pDesc, const GpuSubresourceData* pInitialData,
                                GpuBuffer** ppBuffer)
{
    // Checks run in order; the first rule broken is logged and its HRESULT returned, with
    // *ppBuffer null.
    GpuRefusalLog& refusals = m_Token->Refusals;
    if (!pDesc || !ppBuffer)
        return refusals.Refuse(R::BufferArgument);
    *ppBuffer = nullptr;
    const GpuBufferDesc& desc = *pDesc;
    if (desc.ByteWidth == 0)
        return refusals.Refuse(R::BufferEmpty);
    // A constant buffer must be a multiple of 16 bytes: 64 passes, while 20 is refused.
    if ((desc.BindFlags & GPU_BIND_CONSTANT_BUFFER) && desc.ByteWidth % 16 != 0)
        return refusals.Refuse(R::BufferConstantSize);
    if (desc.Usage == GpuUsage::Immutable && (!pInitialData || !pInitialData->pSysMem))
        return refusals.Refuse(R::BufferImmutableWithoutData);
    if (desc.Usage == GpuUsage::Dynamic && !(desc.CPUAccessFlags & GPU_CPU_ACCESS_WRITE))
        return refusals.Refuse(R::BufferDynamicWithoutWrite);
    // A staging buffer takes no bind flags and needs some CPU access.
    if (desc.Usage == GpuUsage::Staging && (desc.BindFlags != 0 || desc.CPUAccessFlags == 0))
        return refusals.Refuse(R::BufferStagingAccess);

    // The front-end object is made first so the back end writes its native handle straight into
    // it. On failure, Release disposes of the half-built buffer.
    auto* pBuffer = new GpuBuffer(m_Token, desc);
    const HRESULT hr =
        m_pBackEnd->CreateBuffer(desc, pInitialData ? pInitialData->pSysMem : nullptr, pBuffer->m_Native);
    if (FAILED(hr))
    {
        pBuffer->Release();
        return hr;
    }
    *ppBuffer = pBuffer;
    return S_OK;
}

HRESULT GpuDevice::CreateTexture2D(const GpuTexture2DDesc* pDesc, const GpuSubresourceData* pInitialData,
                                   GpuTexture2D** ppTexture)
{
    return CreateTexture2D(pDesc, pInitialData, ppTexture, false);
}

HRESULT GpuInternal::CreatePresentBuffer(GpuDevice& device, const GpuTexture2DDesc& desc, GpuTexture2D** ppTexture)
{
    return device.CreateTexture2D(&desc, nullptr, ppTexture, true);
}

HRESULT GpuDevice::CreateTexture2D(const GpuTexture2DDesc* pDesc, const GpuSubresourceData* pInitialData,
                                   GpuTexture2D** ppTexture, bool presentBuffer)
{
    GpuRefusalLog& refusals = m_Token->Refusals;
    if (!pDesc || !ppTexture)
        return refusals.Refuse(R::TextureArgument);
    *ppTexture = nullptr;
    GpuTexture2DDesc desc = *pDesc;
    // Size, slice count, single sampling and format are checked before mips, because the full mip
    // count depends on the size.
    constexpr std::uint32_t maxSize = 16384;
    if (desc.Width == 0 || desc.Height == 0 || desc.Width > maxSize || desc.Height > maxSize)
        return refusals.Refuse(R::TextureSize);
    if (desc.ArraySize == 0 || desc.ArraySize > 2048)
        return refusals.Refuse(R::TextureArraySize);
    if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0)
        return refusals.Refuse(R::TextureMultisampled);
    if (!GpuCanStoreTexture(desc.Format))
        return refusals.Refuse(R::TextureFormat);
    const std::uint32_t fullMips = FullMipCount(desc.Width, desc.Height);
    // MipLevels 0 asks for the full chain, and more levels than the chain holds are refused.
    // CheckTextureDesc sees the completed count, so a dynamic texture asking for 0 mips passes at
    // 1x1 but is refused when larger.
    if (desc.MipLevels == 0)
        desc.MipLevels = fullMips;
    if (desc.MipLevels > fullMips)
        return refusals.Refuse(R::TextureMipLevels);
    if (const std::optional<GpuRefusal> broken = CheckTextureDesc(desc, pInitialData))
        return refusals.Refuse(*broken);

    auto* pTexture = new GpuTexture2D(m_Token, desc);
    // Swap-chain buffers go through CreatePresentBuffer, so the back end may lay them out the way
    // the window's pixels are.
    HRESULT hr = presentBuffer ? m_pBackEnd->CreatePresentBuffer(desc, pTexture->m_Native)
                               : m_pBackEnd->CreateTexture(desc, pTexture->m_Native);
    // Initial data is uploaded only after native creation succeeds. A failed upload releases the
    // texture just as a failed creation does.
    if (SUCCEEDED(hr) && pInitialData)
        hr = UploadInitialData(pTexture, pInitialData);
    if (FAILED(hr))
    {
        pTexture->Release();
        return hr;
    }
    *ppTexture = pTexture;
    return S_OK;
}

HRESULT GpuDevice::UploadInitialData(GpuTexture2D* pTexture, const GpuSubresourceData* pInitialData)
{
    const GpuTexture2DDesc& desc = pTexture->Desc();
    for (std::uint32_t slice = 0; slice < desc.ArraySize; ++slice)
        for (std::uint32_t mip = 0; mip < desc.MipLevels; ++mip)
        {
            // Initial data is laid out slice by slice, each slice holding all its mips. With 3
            // mips, slice 1 mip 2 is entry 5, and every entry needs data.
            const GpuSubresourceData& data = pInitialData[mip + slice * desc.MipLevels];
            if (!data.pSysMem)
                return m_Token->Refusals.Refuse(R::TextureMissingData);
            // Each mip halves the size, never going below 1: width 5 at mip 2 gives 1.
            const GpuTextureRegion region{
                mip, slice, 0, 0, std::max(1u, desc.Width >> mip), std::max(1u, desc.Height >> mip)};
            const HRESULT hr = GpuUploadTextureRegion(pTexture, region, data.pSysMem, data.SysMemPitch);
            if (FAILED(hr))
                return hr;
        }
    return S_OK;
}

HRESULT GpuDevice::CreateShaderResourceView(GpuResource* pResource, const GpuShaderResourceViewDesc* pDesc,
                                            GpuShaderResourceView** ppView)
{
    GpuRefusalLog& refusals = m_Token->Refusals;
    if (!pResource || !ppView)
        return refusals.Refuse(R::ShaderViewArgument);
    *ppView = nullptr;
    // Only a 2D texture made with the shader-resource bind flag can be sampled.
    if (pResource->GetType() != GpuResourceDimension::Texture2D)
        return refusals.Refuse(R::ShaderViewResource);
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    const GpuTexture2DDesc& tex = pTexture->Desc();
    if (!(tex.BindFlags & GPU_BIND_SHADER_RESOURCE))
        return refusals.Refuse(R::ShaderViewResource);

    GpuShaderResourceViewDesc desc;
    // Without a description the whole texture is viewed. A cube texture of 6 slices gets a cube
    // view and a larger one a cube array; any other texture gets 2D or 2D array by slice count.
    if (pDesc)
        desc = *pDesc;
    else
    {
        desc.Format = tex.Format;
        if (tex.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE)
            desc.ViewDimension =
                tex.ArraySize == 6 ? GpuViewDimension::TextureCube : GpuViewDimension::TextureCubeArray;
        else
            desc.ViewDimension = tex.ArraySize > 1 ? GpuViewDimension::Texture2DArray : GpuViewDimension::Texture2D;
    }
    if (desc.Format == GpuFormat::UNKNOWN)
        desc.Format = tex.Format;
    // A typeless format cannot be viewed as it is; the view must name a typed format.
    if (GpuIsTypeless(desc.Format))
        return refusals.Refuse(R::ShaderViewFormat);
    // MipLevels of 0xFFFFFFFF means every mip from MostDetailedMip on: with 10 mips and
    // MostDetailedMip 3, it becomes 7. The min stops the subtraction from wrapping, and a start
    // out of range is refused next.
    if (desc.MipLevels == 0xFFFFFFFFu)
        desc.MipLevels = tex.MipLevels - std::min(desc.MostDetailedMip, tex.MipLevels);
    if (desc.MostDetailedMip >= tex.MipLevels || desc.MipLevels == 0 ||
        desc.MostDetailedMip + desc.MipLevels > tex.MipLevels)
        return refusals.Refuse(R::ShaderViewMips);

    // layers and firstLayer count texture slices, which is what the back end takes, while a
    // cube-array description counts whole cubes.
    std::uint32_t layers = 1;
    std::uint32_t firstLayer = 0;
    switch (desc.ViewDimension)
    {
    case GpuViewDimension::Texture2D:
        desc.FirstArraySlice = 0;
        desc.ArraySize = 1;
        break;
    case GpuViewDimension::Texture2DArray:
        // An ArraySize of 0xFFFFFFFF means every slice from FirstArraySlice to the end.
        if (desc.ArraySize == 0xFFFFFFFFu)
            desc.ArraySize = tex.ArraySize - std::min(desc.FirstArraySlice, tex.ArraySize);
        layers = desc.ArraySize;
        firstLayer = desc.FirstArraySlice;
        break;
    // A single cube view always covers slices 0 to 5, whatever the description named.
    case GpuViewDimension::TextureCube:
        desc.FirstArraySlice = 0;
        desc.ArraySize = 1;
        layers = 6;
        if (!(tex.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE))
            return refusals.Refuse(R::ShaderViewNotCube);
        break;
    case GpuViewDimension::TextureCubeArray:
        if (!(tex.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE))
            return refusals.Refuse(R::ShaderViewNotCube);
        // For cube arrays, FirstArraySlice and ArraySize count cubes. On 12 slices,
        // FirstArraySlice 1 with the rest gives 1 cube, so 6 layers from slice 6, ending exactly
        // at 12.
        if (desc.ArraySize == 0xFFFFFFFFu)
            desc.ArraySize = tex.ArraySize / 6 - std::min(desc.FirstArraySlice, tex.ArraySize / 6);
        layers = desc.ArraySize * 6;
        firstLayer = desc.FirstArraySlice * 6;
        break;
    default: return refusals.Refuse(R::ShaderViewDimension);
    }
    // This catches an explicit ArraySize of 0, as well as a range that runs past the last slice.
    if (layers == 0 || firstLayer + layers > tex.ArraySize)
        return refusals.Refuse(R::ShaderViewSlices);
    // Depth storage is sampled as it is, whatever the view format names.
    if (!GpuIsDepthStorage(tex.Format, tex.BindFlags) && !GpuCanStoreTexture(desc.Format))
        return refusals.Refuse(R::ShaderViewFormat);

    auto* pView = new GpuShaderResourceView(m_Token, pResource, desc);
    const HRESULT hr = m_pBackEnd->CreateShaderResourceView(*pTexture, desc, firstLayer, layers, pView->m_Native);
    if (FAILED(hr))
    {
        pView->Release();
        return hr;
    }
    *ppView = pView;
    return S_OK;
}

HRESULT GpuDevice::CreateRenderTargetView(GpuResource* pResource, const GpuRenderTargetViewDesc* pDesc,
                                          GpuRenderTargetView** ppView)
{
    GpuRefusalLog& refusals = m_Token->Refusals;
    if (!pResource || !ppView)
        return refusals.Refuse(R::RenderViewArgument);
    *ppView = nullptr;
    GpuTexture2D* pTexture = TargetTexture(pResource, GPU_BIND_RENDER_TARGET);
    if (!pTexture)
        return refusals.Refuse(R::RenderViewResource);
    GpuRenderTargetViewDesc desc;
    if (const std::optional<GpuRefusal> broken = CompleteTargetViewDesc(pTexture->Desc(), pDesc, desc))
        return refusals.Refuse(*broken);
    if (GpuIsTypeless(desc.Format))
        return refusals.Refuse(R::RenderViewFormat);

    // Ids come from a counter that only grows, so no two views share one; a creation the back end
    // fails still uses one up.
    auto* pView = new GpuRenderTargetView(m_Token, pTexture, desc, m_NextViewId++);
    const HRESULT hr = m_pBackEnd->CreateTargetView(*pTexture, GpuBackEnd::Attachment::Colour, desc.MipSlice,
                                                    desc.FirstArraySlice, desc.ArraySize, pView->m_Native);
    if (FAILED(hr))
    {
        pView->Release();
        return hr;
    }
    *ppView = pView;
    return S_OK;
}

HRESULT GpuDevice::CreateDepthStencilView(GpuResource* pResource, const GpuDepthStencilViewDesc* pDesc,
                                          GpuDepthStencilView** ppView)
{
    GpuRefusalLog& refusals = m_Token->Refusals;
    if (!pResource || !ppView)
        return refusals.Refuse(R::DepthViewArgument);
    *ppView = nullptr;
    GpuTexture2D* pTexture = TargetTexture(pResource, GPU_BIND_DEPTH_STENCIL);
    if (!pTexture)
        return refusals.Refuse(R::DepthViewResource);
    GpuDepthStencilViewDesc desc;
    if (const std::optional<GpuRefusal> broken = CompleteTargetViewDesc(pTexture->Desc(), pDesc, desc))
        return refusals.Refuse(*broken);
    // The view format must be a depth format, and exactly the one the texture's format allows,
    // such as D24_UNORM_S8_UINT on an R24G8_TYPELESS texture.
    if (!GpuIsDepthFormat(desc.Format) || DepthViewFormatFor(pTexture->Desc().Format) != desc.Format)
        return refusals.Refuse(R::DepthViewFormat);

    auto* pView = new GpuDepthStencilView(m_Token, pTexture, desc, m_NextViewId++);
    // Only the two formats with stencil bits attach as depth-stencil; every other depth format
    // attaches as depth only.
    pView->m_HasStencil = desc.Format == GpuFormat::D24_UNORM_S8_UINT || desc.Format == GpuFormat::D32_FLOAT_S8X24_UINT;
    const auto attachment = pView->m_HasStencil ? GpuBackEnd::Attachment::DepthStencil : GpuBackEnd::Attachment::Depth;
    const HRESULT hr = m_pBackEnd->CreateTargetView(*pTexture, attachment, desc.MipSlice, desc.FirstArraySlice,
                                                    desc.ArraySize, pView->m_Native);
    if (FAILED(hr))
    {
        pView->Release();
        return hr;
    }
    *ppView = pView;
    return S_OK;
}

HRESULT GpuDevice::CreateInputLayout(const GpuInputElementDesc* pElements, std::uint32_t numElements,
                                     const GpuInputSignature* pSignature, GpuInputLayout** ppLayout)
{
    GpuRefusalLog& refusals = m_Token->Refusals;
    // More elements than there are input locations could never all be placed, so such a call is
    // refused up front.
    if (!ppLayout || (numElements > 0 && !pElements) || numElements > GpuVertexInputLocationCount)
        return refusals.Refuse(R::LayoutArgument);
    *ppLayout = nullptr;
    std::vector<GpuInputLayout::Attribute> attributes;
    // For each vertex-buffer slot, the end of its last element, which is where the next
    // append-aligned element starts.
    std::uint32_t nextOffset[GPU_MAX_VERTEX_BUFFER_SLOTS] = {};
    // An input the signature places (a program binds its inputs where its
    // whole signature has room) goes there; any other element at its
    // semantic's own location. An element the shader does not read that
    // would share a location with one it reads is left out.
    std::vector<int> locations(numElements, -1);
    std::vector<bool> placed(numElements, false);
    std::uint32_t usedLocations = 0;
    // First pass: an element the signature names takes the signature's location, matched by
    // semantic index and case-insensitive name. Two elements on one location are refused.
    for (std::uint32_t i = 0; i < numElements && pSignature; ++i)
        for (const GpuSignatureParameter& parameter : pSignature->Parameters)
            if (pElements[i].SemanticName && parameter.Location >= 0 &&
                parameter.Location < GpuVertexInputLocationCount &&
                parameter.SemanticIndex == pElements[i].SemanticIndex &&
                strcasecmp(parameter.SemanticName.c_str(), pElements[i].SemanticName) == 0)
            {
                // usedLocations is a bit set of taken locations; location 3, for example, is bit
                // 8.
                if (usedLocations & (1u << parameter.Location))
                    return refusals.Refuse(R::LayoutSharedLocation);
                usedLocations |= 1u << parameter.Location;
                locations[i] = parameter.Location;
                placed[i] = true;
            }
    // Second pass: each element is checked and its attribute built in element order, so
    // append-aligned offsets build up per slot.
    for (std::uint32_t i = 0; i < numElements; ++i)
    {
        const GpuInputElementDesc& element = pElements[i];
        const std::uint32_t bytes = GpuVertexFormatBytes(element.Format);
        if (!element.SemanticName || bytes == 0 || element.InputSlot >= GPU_MAX_VERTEX_BUFFER_SLOTS)
            return refusals.Refuse(R::LayoutElement);
        int location = locations[i];
        if (!placed[i])
        {
            // An element the signature did not place falls back to its semantic's fixed location.
            location = GpuVertexInputLocation(element.SemanticName, element.SemanticIndex);
            if (location < 0)
                return refusals.Refuse(R::LayoutSemantic);
            if (usedLocations & (1u << location))
            {
                // Without a signature, every element must get a location of its own. With one, a
                // clashing element is left out, but its bytes still advance the slot's offset, so
                // later append-aligned elements keep their place in the data.
                if (!pSignature)
                    return refusals.Refuse(R::LayoutSharedLocation);
                nextOffset[element.InputSlot] =
                    (element.AlignedByteOffset == GPU_APPEND_ALIGNED_ELEMENT ? nextOffset[element.InputSlot]
                                                                             : element.AlignedByteOffset) +
                    bytes;
                continue;
            }
            usedLocations |= 1u << location;
        }
        GpuInputLayout::Attribute attribute;
        attribute.SemanticName = element.SemanticName;
        attribute.SemanticIndex = element.SemanticIndex;
        attribute.Location = location;
        attribute.Format = element.Format;
        attribute.InputSlot = element.InputSlot;
        // A 12-byte and then an 8-byte element, both append-aligned in slot 0, get offsets 0 and
        // 12, leaving 20 as the next offset.
        attribute.Offset = element.AlignedByteOffset == GPU_APPEND_ALIGNED_ELEMENT ? nextOffset[element.InputSlot]
                                                                                   : element.AlignedByteOffset;
        nextOffset[element.InputSlot] = attribute.Offset + bytes;
        attribute.Integer = GpuIsIntegerVertexFormat(element.Format);
        attribute.PerInstance = element.InputSlotClass == GpuInputClassification::PerInstanceData;
        attribute.StepRate = element.InstanceDataStepRate;
        attributes.push_back(attribute);
    }
    // Third pass: every signature input whose semantic has a known location must be fed by some
    // attribute, or the layout is refused.
    if (pSignature)
    {
        for (const GpuSignatureParameter& parameter : pSignature->Parameters)
        {
            if (GpuVertexInputLocation(parameter.SemanticName.c_str(), parameter.SemanticIndex) < 0)
                continue;
            auto it = std::find_if(attributes.begin(), attributes.end(),
                                   [&](const GpuInputLayout::Attribute& a)
                                   {
                                       return a.SemanticIndex == parameter.SemanticIndex &&
                                              strcasecmp(a.SemanticName.c_str(), parameter.SemanticName.c_str()) == 0;
                                   });
            if (it == attributes.end())
                return refusals.Refuse(R::LayoutUnfedInput);
            // Integer data read by a float input is converted to float.
            const bool integerInput = parameter.ComponentType == GpuRegisterComponentType::UInt32 ||
                                      parameter.ComponentType == GpuRegisterComponentType::SInt32;
            // An attribute stays integer only when both the element format and the shader input
            // are integers.
            it->Integer = it->Integer && integerInput;
        }
    }
    auto* pLayout = new GpuInputLayout(m_Token, std::move(attributes));
    // The back end reports no failure for input layouts, so the native handle is stored and the
    // call succeeds.
    pLayout->m_Native = m_pBackEnd->CreateInputLayout(*pLayout);
    *ppLayout = pLayout;
    return S_OK;
}

HRESULT GpuDevice::CreateRasterizerState(const GpuRasterizerDesc* pDesc, GpuRasterizerState** ppState)
{
    if (!pDesc || !ppState)
        return m_Token->Refusals.Refuse(R::RasterizerState);
    *ppState = nullptr;
    // Only solid or wireframe fill and cull-mode values 1 to 3 are accepted. The state is kept in
    // the front end with no native object.
    if ((pDesc->FillMode != GpuFillMode::Solid && pDesc->FillMode != GpuFillMode::Wireframe) ||
        static_cast<std::uint32_t>(pDesc->CullMode) < 1 || static_cast<std::uint32_t>(pDesc->CullMode) > 3)
        return m_Token->Refusals.Refuse(R::RasterizerState);
    *ppState = new GpuRasterizerState(*pDesc);
    return S_OK;
}

HRESULT GpuDevice::CreateBlendState(const GpuBlendDesc* pDesc, GpuBlendState** ppState)
{
    if (!pDesc || !ppState)
        return m_Token->Refusals.Refuse(R::BlendState);
    *ppState = nullptr;
    // With independent blending off, only the first target's entry is checked, and targets with
    // blending disabled are never checked.
    const std::uint32_t count = pDesc->IndependentBlendEnable ? GPU_MAX_RENDER_TARGETS : 1;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const GpuRenderTargetBlendDesc& rt = pDesc->RenderTarget[i];
        if (rt.BlendEnable &&
            (!ValidBlend(rt.SrcBlend) || !ValidBlend(rt.DestBlend) || !ValidBlend(rt.SrcBlendAlpha) ||
             !ValidBlend(rt.DestBlendAlpha) || !ValidBlendOp(rt.BlendOp) || !ValidBlendOp(rt.BlendOpAlpha)))
            return m_Token->Refusals.Refuse(R::BlendState);
    }
    *ppState = new GpuBlendState(*pDesc);
    return S_OK;
}

HRESULT GpuDevice::CreateDepthStencilState(const GpuDepthStencilDesc* pDesc, GpuDepthStencilState** ppState)
{
    if (!pDesc || !ppState)
        return m_Token->Refusals.Refuse(R::DepthStencilState);
    *ppState = nullptr;
    const auto validFace = [](const GpuDepthStencilOpDesc& face)
    {
        return ValidStencilOp(face.StencilFailOp) && ValidStencilOp(face.StencilDepthFailOp) &&
               ValidStencilOp(face.StencilPassOp) && ValidComparison(face.StencilFunc);
    };
    // DepthWriteMask must be 0 or 1. The depth function is checked only when depth testing is on,
    // and the stencil faces only when stencil is on.
    if (static_cast<std::uint32_t>(pDesc->DepthWriteMask) > 1 ||
        (pDesc->DepthEnable && !ValidComparison(pDesc->DepthFunc)) ||
        (pDesc->StencilEnable && (!validFace(pDesc->FrontFace) || !validFace(pDesc->BackFace))))
        return m_Token->Refusals.Refuse(R::DepthStencilState);
    *ppState = new GpuDepthStencilState(*pDesc);
    return S_OK;
}

HRESULT GpuDevice::CreateSamplerState(const GpuSamplerDesc* pDesc, GpuSamplerState** ppState)
{
    if (!pDesc || !ppState)
        return m_Token->Refusals.Refuse(R::SamplerState);
    *ppState = nullptr;
    const GpuSamplerDesc& desc = *pDesc;
    const auto filter = static_cast<std::uint32_t>(desc.Filter);
    // Filter bits outside 0xD5 are refused, and when bit 0x80 is set the comparison function must
    // also be valid. Anisotropy above 16 is refused.
    if ((filter & ~0xD5u) != 0 || !ValidAddressMode(desc.AddressU) || !ValidAddressMode(desc.AddressV) ||
        !ValidAddressMode(desc.AddressW) || desc.MaxAnisotropy > 16 ||
        ((filter & 0x80u) && !ValidComparison(desc.ComparisonFunc)))
        return m_Token->Refusals.Refuse(R::SamplerState);
    auto* pState = new GpuSamplerState(m_Token, desc);
    pState->m_Native = m_pBackEnd->CreateSampler(desc);
    *ppState = pState;
    return S_OK;
}

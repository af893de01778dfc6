/*
 * Copies texture contents to the CPU. Each function first checks its arguments against the
 * texture's description, then asks the texture's back end to read a region in a chosen layout.
 * With no texture, refusals go to the shared deviceless log; otherwise they go to the texture's
 * own device log. A gone device gives DeviceGone with E_FAIL.
 */
#include "platform/gpu/GpuReadBack.h"

#include "platform/gpu/GpuBackEnd.h"

#include <algorithm>

using R = GpuRefusal;

namespace
{
// These are the 8-bit four-channel formats, RGBA or BGRA, typed or typeless, that GpuReadPixel
// accepts for its Rgba8 read.
bool IsRgba8(GpuFormat format)
{
    switch (format)
    {
    case GpuFormat::R8G8B8A8_TYPELESS:
    case GpuFormat::R8G8B8A8_UNORM:
    case GpuFormat::R8G8B8A8_UNORM_SRGB:
    case GpuFormat::B8G8R8A8_TYPELESS:
    case GpuFormat::B8G8R8A8_UNORM:
    case GpuFormat::B8G8R8A8_UNORM_SRGB:
    case GpuFormat::B8G8R8X8_TYPELESS:
    case GpuFormat::B8G8R8X8_UNORM:
    case GpuFormat::B8G8R8X8_UNORM_SRGB: return true;
    default: return false;
    }
}
}

HRESULT GpuReadTexture(GpuDeviceContext*, GpuTexture2D* pTexture, std::uint32_t mipLevel, std::uint32_t arraySlice,
                       std::vector<std::uint8_t>& bytes)
{
    if (!pTexture)
        return GpuRefusalLog::Deviceless().Refuse(R::ReadArgument);
    const GpuTexture2DDesc& desc = pTexture->Desc();
    if (mipLevel >= desc.MipLevels || arraySlice >= desc.ArraySize)
        return GpuInternal::Refusals(*pTexture).Refuse(R::ReadArgument);
    GpuBackEnd* pBackEnd = GpuInternal::BackEndOf(*pTexture);
    if (!pBackEnd)
        return GpuInternal::Refusals(*pTexture).Refuse(R::DeviceGone, E_FAIL);
    // Mip sizes halve per level but never drop below 1. Width 100 gives 12 at mip 3 and 1 at mip
    // 7, where 100>>7 is 0.
    const std::uint32_t width = std::max(1u, desc.Width >> mipLevel);
    const std::uint32_t height = std::max(1u, desc.Height >> mipLevel);
    const bool depth = GpuIsDepthStorage(desc.Format, desc.BindFlags);
    // Depth storage is read as one float per pixel whatever its stored size, so its pitch is 4
    // bytes per pixel. Other formats use their stored row pitch, counted in blocks when
    // compressed.
    const std::uint32_t pitch = depth ? width * 4 : GpuRowPitch(desc.Format, width);
    // The buffer is resized and zeroed before the read, and its size tells the back end how many
    // bytes it may write. BC3 at 10x10 gives 3 block rows of 48 bytes, so 144 bytes.
    bytes.assign(static_cast<std::size_t>(pitch) * GpuRowCount(desc.Format, height), 0);
    return pBackEnd->ReadTexture(*pTexture, GpuTextureRegion{mipLevel, arraySlice, 0, 0, width, height},
                                 depth ? GpuReadLayout::DepthFloat : GpuReadLayout::Stored, bytes.data(), bytes.size());
}

HRESULT GpuReadPixel(GpuDeviceContext*, GpuTexture2D* pTexture, std::uint32_t x, std::uint32_t y, std::uint8_t rgba[4])
{
    if (!pTexture)
        return GpuRefusalLog::Deviceless().Refuse(R::ReadArgument);
    if (x >= pTexture->Desc().Width || y >= pTexture->Desc().Height)
        return GpuInternal::Refusals(*pTexture).Refuse(R::ReadArgument);
    if (!IsRgba8(pTexture->Desc().Format))
        return GpuInternal::Refusals(*pTexture).Refuse(R::ReadPixelFormat);
    GpuBackEnd* pBackEnd = GpuInternal::BackEndOf(*pTexture);
    if (!pBackEnd)
        return GpuInternal::Refusals(*pTexture).Refuse(R::DeviceGone, E_FAIL);
    // Only mip 0 and slice 0 are read, as a single pixel.
    pBackEnd->ReadTexture(*pTexture, GpuTextureRegion{0, 0, x, y, 1, 1}, GpuReadLayout::Rgba8, rgba, 4);
    return S_OK;
}

HRESULT GpuReadDepth(GpuDeviceContext*, GpuTexture2D* pTexture, std::uint32_t x, std::uint32_t y, float* pDepth)
{
    if (!pTexture || !pDepth)
        return GpuRefusalLog::Deviceless().Refuse(R::ReadArgument);
    if (x >= pTexture->Desc().Width || y >= pTexture->Desc().Height)
        return GpuInternal::Refusals(*pTexture).Refuse(R::ReadArgument);
    GpuBackEnd* pBackEnd = GpuInternal::BackEndOf(*pTexture);
    if (!pBackEnd)
        return GpuInternal::Refusals(*pTexture).Refuse(R::DeviceGone, E_FAIL);
    // Unlike GpuReadPixel, this does not check the format; the back end writes into one float.
    pBackEnd->ReadTexture(*pTexture, GpuTextureRegion{0, 0, x, y, 1, 1}, GpuReadLayout::DepthFloat, pDepth,
                          sizeof(float));
    return S_OK;
}

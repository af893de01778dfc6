/*
 * Hands out names from a counter for every object it creates and keeps zero-filled bytes only for
 * dynamic and staging buffers, so maps and reads of those buffers work on real memory while reads
 * of any other buffer or of any texture come back as zeros.
 */
#include "platform/gpu/null/NullBackEnd.h"

#include <cstring>

HRESULT NullBackEnd::Initialize(GpuFeatureLevel& level)
{
    // Reports level 11_0 with no probing, the same on every machine.
    level = GpuFeatureLevel::Level_11_0;
    return S_OK;
}

HRESULT NullBackEnd::CreateBuffer(const GpuBufferDesc& desc, const void*, GpuNative& buffer)
{
    // The initial data is ignored, so backing bytes start as zeros of ByteWidth length; buffers of
    // any other usage get a name and no bytes, which makes MapBuffer return null for them.
    buffer = NextName();
    if (desc.Usage == GpuUsage::Dynamic || desc.Usage == GpuUsage::Staging)
        m_MappableBuffers[buffer].assign(desc.ByteWidth, 0);
    return S_OK;
}

void NullBackEnd::DestroyBuffer(const GpuBuffer& buffer, bool)
{
    // Erasing by name does nothing for a buffer that never had backing bytes.
    m_MappableBuffers.erase(GpuInternal::NativeOf(&buffer));
}

HRESULT NullBackEnd::CreateTexture(const GpuTexture2DDesc&, GpuNative& texture)
{
    texture = NextName();
    return S_OK;
}

HRESULT NullBackEnd::CreateShaderResourceView(const GpuTexture2D&, const GpuShaderResourceViewDesc&, std::uint32_t,
                                              std::uint32_t, GpuNative& view)
{
    view = NextName();
    return S_OK;
}

HRESULT NullBackEnd::CreateTargetView(const GpuTexture2D&, Attachment, std::uint32_t, std::uint32_t, std::uint32_t,
                                      GpuNative& target)
{
    target = NextName();
    return S_OK;
}

void* NullBackEnd::MapBuffer(const GpuBuffer& buffer, GpuMap)
{
    const auto it = m_MappableBuffers.find(GpuInternal::NativeOf(&buffer));
    // The vectors are never resized after creation, and unordered_map keeps element references
    // across rehashing, so the pointer stays valid until DestroyBuffer erases the entry.
    return it != m_MappableBuffers.end() ? it->second.data() : nullptr;
}

void NullBackEnd::ReadBuffer(const GpuBuffer& buffer, std::uint32_t offset, std::uint32_t size, void* pBytes)
{
    const auto it = m_MappableBuffers.find(GpuInternal::NativeOf(&buffer));
    // Expects offset + size to lie within the buffer's ByteWidth; the copy is not clamped.
    if (it != m_MappableBuffers.end())
        std::memcpy(pBytes, it->second.data() + offset, size);
    else
        std::memset(pBytes, 0, size);
}

HRESULT NullBackEnd::ReadTexture(const GpuTexture2D&, const GpuTextureRegion&, GpuReadLayout, void* pBytes,
                                 std::size_t size)
{
    // Every texture read yields zeros, whatever the region or layout asked for.
    std::memset(pBytes, 0, size);
    return S_OK;
}

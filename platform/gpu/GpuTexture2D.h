#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/GpuTypes.h"

#include <vector>

// A 2D texture, texture array or cube map (array) in immutable GL storage.
class GpuTexture2D final : public GpuResource
{
public:
    GpuResourceDimension GetType() const override { return GpuResourceDimension::Texture2D; }
    // MipLevels is reported as the real count (never 0).
    void GetDesc(GpuTexture2DDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuTexture2DDesc& Desc() const { return m_Desc; }

    // Platform-internal: GL target (GL_TEXTURE_2D, _2D_ARRAY, _CUBE_MAP, _CUBE_MAP_ARRAY)
    // and the GL internal format of the storage.
    unsigned int GLTarget() const { return m_GLTarget; }
    unsigned int GLInternalFormat() const { return m_GLInternalFormat; }
    // Platform-internal: attaches mip level mip, slices [firstSlice, +slices),
    // to a framebuffer: the whole array when a view covers it, else one layer.
    void AttachToFramebuffer(unsigned int framebuffer, unsigned int attachment, std::uint32_t mip, std::uint32_t firstSlice,
                             std::uint32_t slices) const;

private:
    friend class GpuDevice;
    friend class GpuDeviceContext;
    GpuTexture2D(std::shared_ptr<GpuContextToken> token, const GpuTexture2DDesc& desc);
    ~GpuTexture2D() override;

    GpuTexture2DDesc m_Desc;
    unsigned int m_GLTarget = 0;
    unsigned int m_GLInternalFormat = 0;
    // Map of dynamic/staging textures goes through a CPU copy per mapped subresource.
    std::vector<unsigned char> m_MapBuffer;
    int m_MappedSubresource = -1;
    GpuMap m_MapType = GpuMap::Write;
};

#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/GpuTypes.h"

#include <vector>

// A 2D texture, texture array or cube map (array) in immutable storage.
class GpuTexture2D final : public GpuResource
{
public:
    GpuResourceDimension GetType() const override { return GpuResourceDimension::Texture2D; }
    // MipLevels is reported as the real count (never 0).
    void GetDesc(GpuTexture2DDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuTexture2DDesc& Desc() const { return m_Desc; }

private:
    friend class GpuDevice;
    friend class GpuDeviceContext;
    friend struct GpuInternal;
    GpuTexture2D(std::shared_ptr<GpuContextToken> token, const GpuTexture2DDesc& desc);
    ~GpuTexture2D() override;

    GpuTexture2DDesc m_Desc;
    // Counts every write to the texture (draws into it, copies, uploads):
    // a depth view's last clear is known to hold while the count is the one
    // it saw.
    std::uint64_t m_Writes = 0;
    // Map of dynamic/staging textures goes through a CPU copy per mapped subresource.
    std::vector<unsigned char> m_MapBuffer;
    int m_MappedSubresource = -1;
    GpuMap m_MapType = GpuMap::Write;
};

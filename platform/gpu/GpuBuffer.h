#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <vector>

// Vertex, index or constant data.
class GpuBuffer final : public GpuResource
{
public:
    GpuResourceDimension GetType() const override { return GpuResourceDimension::Buffer; }
    void GetDesc(GpuBufferDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuBufferDesc& Desc() const { return m_Desc; }

private:
    friend class GpuDevice;
    friend class GpuDeviceContext;
    GpuBuffer(std::shared_ptr<GpuContextToken> token, const GpuBufferDesc& desc);
    ~GpuBuffer() override;

    GpuBufferDesc m_Desc;
    bool m_Mapped = false;
    // Bytes that draws since the last discarding map may read (kept while the
    // context's overwrite check is on), and what they held when a
    // no-overwrite map began.
    std::uint32_t m_InUseBegin = 0;
    std::uint32_t m_InUseEnd = 0;
    std::vector<unsigned char> m_InUseBefore;
};

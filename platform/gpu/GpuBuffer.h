#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/GpuTypes.h"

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
};

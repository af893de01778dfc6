#pragma once
#include "platform/gpu/GpuObject.h"
#include "platform/gpu/GpuTypes.h"

// A GL sampler object (filtering, addressing, comparison).
class GpuSamplerState final : public GpuObject
{
public:
    void GetDesc(GpuSamplerDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuSamplerDesc& Desc() const { return m_Desc; }
    // Platform-internal: the GL sampler name.
    unsigned int GLName() const { return m_GLName; }

private:
    friend class GpuDevice;
    GpuSamplerState(std::shared_ptr<GpuContextToken> token, const GpuSamplerDesc& desc);
    ~GpuSamplerState() override;

    GpuSamplerDesc m_Desc;
    unsigned int m_GLName = 0;
};

/*
 * Declares a sampler state that only the device and GpuInternal can create or destroy; it stores
 * the description it was given and the back end's sampler name, which stays 0 until set.
 */
#pragma once
#include "platform/gpu/GpuObject.h"
#include "platform/gpu/GpuTypes.h"

// Filtering, addressing and comparison of texture reads.
class GpuSamplerState final : public GpuObject
{
public:
    void GetDesc(GpuSamplerDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuSamplerDesc& Desc() const { return m_Desc; }

private:
    friend class GpuDevice;
    friend struct GpuInternal;
    GpuSamplerState(std::shared_ptr<GpuContextToken> token, const GpuSamplerDesc& desc);
    ~GpuSamplerState() override;

    GpuSamplerDesc m_Desc;
    std::uint32_t m_Native = 0;
};

#pragma once
#include "platform/gpu/GpuObject.h"
#include "platform/gpu/GpuTypes.h"

// An immutable pipeline state; the context applies it when it draws.
class GpuBlendState final : public GpuObject
{
public:
    void GetDesc(GpuBlendDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuBlendDesc& Desc() const { return m_Desc; }

private:
    friend class GpuDevice;
    explicit GpuBlendState(const GpuBlendDesc& desc) : m_Desc(desc) {}
    ~GpuBlendState() override = default;

    GpuBlendDesc m_Desc;
};

#pragma once
#include "platform/gpu/GpuObject.h"
#include "platform/gpu/GpuTypes.h"

// An immutable pipeline state; the context applies it when it draws.
class GpuDepthStencilState final : public GpuObject
{
public:
    void GetDesc(GpuDepthStencilDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuDepthStencilDesc& Desc() const { return m_Desc; }

private:
    friend class GpuDevice;
    explicit GpuDepthStencilState(const GpuDepthStencilDesc& desc) : m_Desc(desc) {}
    ~GpuDepthStencilState() override = default;

    GpuDepthStencilDesc m_Desc;
};

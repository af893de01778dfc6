#pragma once
#include "platform/gpu/GpuObject.h"
#include "platform/gpu/GpuTypes.h"

// An immutable pipeline state; the context applies it when it draws.
class GpuRasterizerState final : public GpuObject
{
public:
    void GetDesc(GpuRasterizerDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuRasterizerDesc& Desc() const { return m_Desc; }

private:
    friend class GpuDevice;
    explicit GpuRasterizerState(const GpuRasterizerDesc& desc) : m_Desc(desc) {}
    ~GpuRasterizerState() override = default;

    GpuRasterizerDesc m_Desc;
};

#pragma once
#include "platform/gpu/GpuTexture2D.h"

// One mip/slice of a texture as a colour target. Holds a reference to it.
class GpuRenderTargetView final : public GpuObject
{
public:
    void GetResource(GpuResource** ppResource) const;
    void GetDesc(GpuRenderTargetViewDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuRenderTargetViewDesc& Desc() const { return m_Desc; }
    GpuTexture2D* Texture() const { return m_pTexture; }
    // Unique among the device's target views, never reused.
    std::uint64_t Id() const { return m_Id; }

private:
    friend class GpuDevice;
    friend struct GpuInternal;
    GpuRenderTargetView(std::shared_ptr<GpuContextToken> token, GpuTexture2D* pTexture,
                        const GpuRenderTargetViewDesc& desc, std::uint64_t id);
    ~GpuRenderTargetView() override;

    GpuTexture2D* m_pTexture;
    GpuRenderTargetViewDesc m_Desc;
    std::uint32_t m_Native = 0; // the back end's target holding only this view
    std::uint64_t m_Id;
};

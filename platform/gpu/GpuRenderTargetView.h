#pragma once
#include "platform/gpu/GpuTexture2D.h"

// One mip/slice of a texture as a colour target. Holds a reference to it.
class GpuRenderTargetView final : public GpuObject
{
public:
    void GetResource(GpuResource** ppResource) const;
    void GetDesc(GpuRenderTargetViewDesc* pDesc) const { *pDesc = m_Desc; }
    GpuTexture2D* Texture() const { return m_pTexture; }
    // Platform-internal: a framebuffer holding only this view, for clears.
    unsigned int GLFramebuffer() const { return m_GLFramebuffer; }
    std::uint64_t Id() const { return m_Id; }

private:
    friend class GpuDevice;
    GpuRenderTargetView(std::shared_ptr<GpuContextToken> token, GpuTexture2D* pTexture, const GpuRenderTargetViewDesc& desc, std::uint64_t id);
    ~GpuRenderTargetView() override;

    GpuTexture2D* m_pTexture;
    GpuRenderTargetViewDesc m_Desc;
    unsigned int m_GLFramebuffer = 0;
    std::uint64_t m_Id;
};

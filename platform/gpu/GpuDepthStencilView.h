#pragma once
#include "platform/gpu/GpuTexture2D.h"

// One mip/slice of a depth texture as the depth-stencil target.
class GpuDepthStencilView final : public GpuObject
{
public:
    void GetResource(GpuResource** ppResource) const;
    void GetDesc(GpuDepthStencilViewDesc* pDesc) const { *pDesc = m_Desc; }
    GpuTexture2D* Texture() const { return m_pTexture; }
    unsigned int GLFramebuffer() const { return m_GLFramebuffer; }
    std::uint64_t Id() const { return m_Id; }
    bool HasStencil() const { return m_HasStencil; }

private:
    friend class GpuDevice;
    GpuDepthStencilView(std::shared_ptr<GpuContextToken> token, GpuTexture2D* pTexture, const GpuDepthStencilViewDesc& desc, std::uint64_t id);
    ~GpuDepthStencilView() override;

    GpuTexture2D* m_pTexture;
    GpuDepthStencilViewDesc m_Desc;
    unsigned int m_GLFramebuffer = 0;
    std::uint64_t m_Id;
    bool m_HasStencil = false;
};

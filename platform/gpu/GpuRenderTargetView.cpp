/*
 * Ties a colour target view to its texture: construction takes the device token and AddRefs the
 * texture, and destruction asks a live back end to drop the view by its id and framebuffer, then
 * releases the texture.
 */
#include "platform/gpu/GpuRenderTargetView.h"

#include "platform/gpu/GpuBackEnd.h"

GpuRenderTargetView::GpuRenderTargetView(std::shared_ptr<GpuContextToken> token, GpuTexture2D* pTexture,
                                         const GpuRenderTargetViewDesc& desc, std::uint64_t id)
    : m_pTexture(pTexture), m_Desc(desc), m_Id(id)
{
    m_Token = std::move(token);
    m_pTexture->AddRef();
}

GpuRenderTargetView::~GpuRenderTargetView()
{
    if (BackEndAlive())
        m_Token->pBackEnd->DestroyTargetView(m_Native, m_Id);
    m_pTexture->Release();
}

void GpuRenderTargetView::GetResource(GpuResource** ppResource) const
{
    m_pTexture->AddRef();
    *ppResource = m_pTexture;
}

/*
 * The view holds a reference on its texture from construction to destruction, so the texture
 * outlives it. Destruction drops the back end's target by id only while the back end lives.
 * GetResource hands out an added reference.
 */
#include "platform/gpu/GpuDepthStencilView.h"

#include "platform/gpu/GpuBackEnd.h"

GpuDepthStencilView::GpuDepthStencilView(std::shared_ptr<GpuContextToken> token, GpuTexture2D* pTexture,
                                         const GpuDepthStencilViewDesc& desc, std::uint64_t id)
    : m_pTexture(pTexture), m_Desc(desc), m_Id(id)
{
    m_Token = std::move(token);
    m_pTexture->AddRef();
}

GpuDepthStencilView::~GpuDepthStencilView()
{
    if (BackEndAlive())
        m_Token->pBackEnd->DestroyTargetView(m_Native, m_Id);
    m_pTexture->Release();
}

void GpuDepthStencilView::GetResource(GpuResource** ppResource) const
{
    m_pTexture->AddRef();
    *ppResource = m_pTexture;
}

#include "platform/gpu/GpuDepthStencilView.h"

#include "platform/gpu/GpuDeviceContext.h"

#include <epoxy/gl.h>

GpuDepthStencilView::GpuDepthStencilView(std::shared_ptr<GpuContextToken> token, GpuTexture2D* pTexture, const GpuDepthStencilViewDesc& desc, std::uint64_t id)
    : m_pTexture(pTexture), m_Desc(desc), m_Id(id)
{
    m_Token = std::move(token);
    m_pTexture->AddRef();
}

GpuDepthStencilView::~GpuDepthStencilView()
{
    if (GLAlive())
    {
        m_Token->pContext->ForgetView(m_Id);
        if (m_GLFramebuffer)
            glDeleteFramebuffers(1, &m_GLFramebuffer);
    }
    m_pTexture->Release();
}

void GpuDepthStencilView::GetResource(GpuResource** ppResource) const
{
    m_pTexture->AddRef();
    *ppResource = m_pTexture;
}

#include "platform/gpu/GpuShaderResourceView.h"

#include "platform/gpu/GpuDeviceContext.h"

#include <epoxy/gl.h>

GpuShaderResourceView::GpuShaderResourceView(std::shared_ptr<GpuContextToken> token, GpuResource* pResource, const GpuShaderResourceViewDesc& desc)
    : m_pResource(pResource), m_Desc(desc)
{
    m_Token = std::move(token);
    m_pResource->AddRef();
}

GpuShaderResourceView::~GpuShaderResourceView()
{
    if (m_GLView && GLAlive())
    {
        if (m_Token->pContext)
            m_Token->pContext->ForgetGLTexture(m_GLView);
        glDeleteTextures(1, &m_GLView);
    }
    m_pResource->Release();
}

void GpuShaderResourceView::GetResource(GpuResource** ppResource) const
{
    m_pResource->AddRef();
    *ppResource = m_pResource;
}

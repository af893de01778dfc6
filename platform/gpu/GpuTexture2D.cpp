#include "platform/gpu/GpuTexture2D.h"

#include "platform/gpu/GpuDeviceContext.h"

#include <epoxy/gl.h>

GpuTexture2D::GpuTexture2D(std::shared_ptr<GpuContextToken> token, const GpuTexture2DDesc& desc) : m_Desc(desc) { m_Token = std::move(token); }

GpuTexture2D::~GpuTexture2D()
{
    if (m_GLName && GLAlive())
    {
        if (m_Token->pContext)
            m_Token->pContext->ForgetGLTexture(m_GLName);
        glDeleteTextures(1, &m_GLName);
    }
}

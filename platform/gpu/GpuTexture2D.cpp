#include "platform/gpu/GpuTexture2D.h"

#include "platform/gpu/GpuDeviceContext.h"

#include <epoxy/gl.h>

GpuTexture2D::GpuTexture2D(std::shared_ptr<GpuContextToken> token, const GpuTexture2DDesc& desc) : m_Desc(desc) { m_Token = std::move(token); }

void GpuTexture2D::AttachToFramebuffer(unsigned int framebuffer, unsigned int attachment, std::uint32_t mip, std::uint32_t firstSlice,
                                       std::uint32_t slices) const
{
    if (m_GLTarget == GL_TEXTURE_2D || (slices == m_Desc.ArraySize && slices > 1))
        glNamedFramebufferTexture(framebuffer, attachment, m_GLName, static_cast<GLint>(mip));
    else
        glNamedFramebufferTextureLayer(framebuffer, attachment, m_GLName, static_cast<GLint>(mip), static_cast<GLint>(firstSlice));
}

GpuTexture2D::~GpuTexture2D()
{
    if (m_GLName && GLAlive())
    {
        if (m_Token->pContext)
            m_Token->pContext->ForgetGLTexture(m_GLName);
        glDeleteTextures(1, &m_GLName);
    }
}

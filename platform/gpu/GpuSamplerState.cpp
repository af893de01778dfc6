#include "platform/gpu/GpuSamplerState.h"

#include "platform/gpu/GpuDeviceContext.h"

#include <epoxy/gl.h>

GpuSamplerState::GpuSamplerState(std::shared_ptr<GpuContextToken> token, const GpuSamplerDesc& desc) : m_Desc(desc) { m_Token = std::move(token); }

GpuSamplerState::~GpuSamplerState()
{
    if (m_GLName && GLAlive())
    {
        if (m_Token->pContext)
            m_Token->pContext->ForgetGLSampler(m_GLName);
        glDeleteSamplers(1, &m_GLName);
    }
}

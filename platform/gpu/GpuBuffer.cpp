#include "platform/gpu/GpuBuffer.h"

#include <epoxy/gl.h>

GpuBuffer::GpuBuffer(std::shared_ptr<GpuContextToken> token, const GpuBufferDesc& desc) : m_Desc(desc) { m_Token = std::move(token); }

GpuBuffer::~GpuBuffer()
{
    if (m_GLName && GLAlive())
    {
        if (m_Mapped)
            glUnmapNamedBuffer(m_GLName);
        glDeleteBuffers(1, &m_GLName);
    }
}

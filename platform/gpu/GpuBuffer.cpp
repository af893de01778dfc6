#include "platform/gpu/GpuBuffer.h"

#include <epoxy/gl.h>

GpuBuffer::GpuBuffer(std::shared_ptr<GpuContextToken> token, const GpuBufferDesc& desc) : m_Desc(desc) { m_Token = std::move(token); }

std::uint32_t GpuBufferMapAccess(const GpuBufferDesc& desc, GpuMap mapType)
{
    const bool canRead = desc.CPUAccessFlags & GPU_CPU_ACCESS_READ;
    const bool canWrite = desc.CPUAccessFlags & GPU_CPU_ACCESS_WRITE;
    if (desc.Usage == GpuUsage::Dynamic)
    {
        if (mapType == GpuMap::WriteDiscard)
            return GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
        if (mapType == GpuMap::WriteNoOverwrite)
            return GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        return 0;
    }
    if (desc.Usage == GpuUsage::Staging)
    {
        if (mapType == GpuMap::Read && canRead)
            return GL_MAP_READ_BIT;
        if (mapType == GpuMap::Write && canWrite)
            return GL_MAP_WRITE_BIT;
        if (mapType == GpuMap::ReadWrite && canRead && canWrite)
            return GL_MAP_READ_BIT | GL_MAP_WRITE_BIT;
    }
    return 0;
}

GpuBuffer::~GpuBuffer()
{
    if (m_GLName && GLAlive())
    {
        if (m_Mapped)
            glUnmapNamedBuffer(m_GLName);
        glDeleteBuffers(1, &m_GLName);
    }
}

/*
 * Destruction frees the native buffer only when one was made and the back end still lives, passing
 * whether the buffer is mapped.
 */
#include "platform/gpu/GpuBuffer.h"

#include "platform/gpu/GpuBackEnd.h"

GpuBuffer::GpuBuffer(std::shared_ptr<GpuContextToken> token, const GpuBufferDesc& desc) : m_Desc(desc)
{
    m_Token = std::move(token);
}

GpuBuffer::~GpuBuffer()
{
    if (m_Native && BackEndAlive())
        m_Token->pBackEnd->DestroyBuffer(*this, m_Mapped);
}

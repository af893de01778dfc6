/*
 * Streams uniform data into one GL buffer as a ring of aligned ranges and hands back each range's
 * offset. Upload creates the buffer on its first call and grows it when a block cannot fit. When
 * the tail is reached it wraps to offset 0 and invalidates the whole buffer, so ranges still used
 * by earlier draws are not overwritten.
 */
#include "platform/effects/EffectUniformRing.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

EffectUniformRing::~EffectUniformRing()
{
    if (m_Buffer)
        glDeleteBuffers(1, &m_Buffer);
}

std::size_t EffectUniformRing::Upload(const void* data, std::size_t size)
{
    if (!m_Buffer)
    {
        GLint alignment = 256;
        glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
        // Uses the driver's alignment, but never less than 16 bytes.
        m_Alignment = static_cast<std::size_t>(std::max(alignment, 16));
        m_Capacity = 64 * 1024;
        glCreateBuffers(1, &m_Buffer);
        glNamedBufferData(m_Buffer, static_cast<GLsizeiptr>(m_Capacity), nullptr, GL_STREAM_DRAW);
    }
    // Rounds up to the alignment so the next offset stays aligned: size 100 with alignment 256
    // gives 256.
    std::size_t aligned = (size + m_Alignment - 1) / m_Alignment * m_Alignment;
    if (aligned > m_Capacity)
    {
        // Reallocating discards the old storage, so the head starts over at 0.
        m_Capacity = std::max(aligned * 16, m_Capacity * 2);
        glNamedBufferData(m_Buffer, static_cast<GLsizeiptr>(m_Capacity), nullptr, GL_STREAM_DRAW);
        m_Head = 0;
    }
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    if (m_Head + aligned > m_Capacity)
    {
        m_Head = 0;
        // The unsynchronized flag is dropped and the whole buffer is invalidated, because writing
        // from 0 would otherwise land on ranges the GPU may still be reading.
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    }
    std::size_t offset = m_Head;
    void* p = glMapNamedBufferRange(m_Buffer, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), access);
    if (p)
    {
        std::memcpy(p, data, size);
        glUnmapNamedBuffer(m_Buffer);
    }
    m_Head += aligned;
    return offset;
}

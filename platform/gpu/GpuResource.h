#pragma once
#include "platform/gpu/GpuObject.h"

enum class GpuResourceDimension : std::uint32_t
{
    Unknown = 0,
    Buffer = 1,
    Texture2D = 3,
};

// A buffer or texture: what views and UpdateSubresource take.
class GpuResource : public GpuObject
{
public:
    virtual GpuResourceDimension GetType() const = 0;
    // Platform-internal: the GL object name (buffer or texture).
    unsigned int GLName() const { return m_GLName; }

protected:
    unsigned int m_GLName = 0;
};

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

protected:
    friend struct GpuInternal;
    std::uint32_t m_Native = 0; // the back end's name for it
};

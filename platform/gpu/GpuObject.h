#pragma once
#include <cstdint>
#include <memory>

class GpuDevice;
class GpuDeviceContext;

// Liveness of a device's GL context, shared by every object the device makes:
// an object released after its device only forgets its GL names.
struct GpuContextToken
{
    bool Alive = true;
    GpuDeviceContext* pContext = nullptr; // valid while Alive
};

// Reference-counted base of every GPU-layer object. Created with a count of
// one; the last Release deletes the object.
class GpuObject
{
public:
    GpuObject(const GpuObject&) = delete;
    GpuObject& operator=(const GpuObject&) = delete;

    std::uint32_t AddRef() { return ++m_RefCount; }
    std::uint32_t Release()
    {
        const std::uint32_t count = --m_RefCount;
        if (count == 0)
            delete this;
        return count;
    }
    std::uint32_t GetRefCount() const { return m_RefCount; }

protected:
    GpuObject() = default;
    virtual ~GpuObject() = default;
    // GL calls are only made while the owning device's context lives.
    bool GLAlive() const { return m_Token && m_Token->Alive; }

    std::shared_ptr<GpuContextToken> m_Token;

private:
    std::uint32_t m_RefCount = 1;
};

// Releases and nulls a GPU-layer pointer when it is set.
template <typename T>
void GpuSafeRelease(T*& pObject)
{
    if (pObject)
    {
        pObject->Release();
        pObject = nullptr;
    }
}

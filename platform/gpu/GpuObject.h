#pragma once
#include <cstdint>
#include <memory>

struct GpuContextToken;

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
    friend struct GpuInternal;
    GpuObject() = default;
    virtual ~GpuObject() = default;
    // The back end is only called while the owning device lives; an object
    // released after its device only forgets its back-end names.
    bool BackEndAlive() const;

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

#pragma once
#include <typeinfo>

class GpuDevice;

// One loader per content type, owned by the content manager.
class BaseLoader
{
public:
    BaseLoader() = default;
    virtual ~BaseLoader() = default;
    BaseLoader(const BaseLoader&) = delete;
    BaseLoader& operator=(const BaseLoader&) = delete;

    virtual const std::type_info& GetType() const = 0;
    virtual void Unload() = 0;
    virtual void SetDevice(GpuDevice* pDevice) { m_pDevice = pDevice; }

protected:
    GpuDevice* m_pDevice = nullptr;
};

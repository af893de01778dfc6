#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/GpuTypes.h"

// A texture as shaders read it. Holds a reference to its resource.
class GpuShaderResourceView final : public GpuObject
{
public:
    // AddRefs the resource.
    void GetResource(GpuResource** ppResource) const;
    void GetDesc(GpuShaderResourceViewDesc* pDesc) const { *pDesc = m_Desc; }
    GpuResource* Resource() const { return m_pResource; }

private:
    friend class GpuDevice;
    friend struct GpuInternal;
    GpuShaderResourceView(std::shared_ptr<GpuContextToken> token, GpuResource* pResource,
                          const GpuShaderResourceViewDesc& desc);
    ~GpuShaderResourceView() override;

    GpuResource* m_pResource;
    GpuShaderResourceViewDesc m_Desc;
    std::uint32_t m_Native = 0; // what the back end binds for it
};

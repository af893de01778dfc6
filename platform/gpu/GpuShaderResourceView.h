#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/GpuTypes.h"

// A texture as shaders read it. Holds a reference to its resource.
class GpuShaderResourceView final : public GpuObject
{
public:
    // AddRefs the resource, as the original API does.
    void GetResource(GpuResource** ppResource) const;
    void GetDesc(GpuShaderResourceViewDesc* pDesc) const { *pDesc = m_Desc; }
    GpuResource* Resource() const { return m_pResource; }

    // Platform-internal: the GL texture to bind (the resource's own texture or
    // a GL texture view) and its target.
    unsigned int GLTexture() const { return m_GLView ? m_GLView : m_pResource->GLName(); }
    unsigned int GLTarget() const { return m_GLTarget; }

private:
    friend class GpuDevice;
    GpuShaderResourceView(std::shared_ptr<GpuContextToken> token, GpuResource* pResource, const GpuShaderResourceViewDesc& desc);
    ~GpuShaderResourceView() override;

    GpuResource* m_pResource;
    GpuShaderResourceViewDesc m_Desc;
    unsigned int m_GLView = 0;
    unsigned int m_GLTarget = 0;
};

/*
 * A shader resource view keeps its resource alive: it AddRefs it when made, and on destruction
 * asks a live back end to drop the native view (when one was made) before releasing the resource.
 */
#include "platform/gpu/GpuShaderResourceView.h"

#include "platform/gpu/GpuBackEnd.h"

GpuShaderResourceView::GpuShaderResourceView(std::shared_ptr<GpuContextToken> token, GpuResource* pResource,
                                             const GpuShaderResourceViewDesc& desc)
    : m_pResource(pResource), m_Desc(desc)
{
    m_Token = std::move(token);
    m_pResource->AddRef();
}

GpuShaderResourceView::~GpuShaderResourceView()
{
    if (m_Native && BackEndAlive())
        m_Token->pBackEnd->DestroyShaderResourceView(*this);
    m_pResource->Release();
}

void GpuShaderResourceView::GetResource(GpuResource** ppResource) const
{
    m_pResource->AddRef();
    *ppResource = m_pResource;
}

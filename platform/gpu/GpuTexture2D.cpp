/*
 * Keeps a texture's description; destruction deletes the back end's texture only when one was made
 * and the back end is still alive.
 */
#include "platform/gpu/GpuTexture2D.h"

#include "platform/gpu/GpuBackEnd.h"

GpuTexture2D::GpuTexture2D(std::shared_ptr<GpuContextToken> token, const GpuTexture2DDesc& desc) : m_Desc(desc)
{
    m_Token = std::move(token);
}

GpuTexture2D::~GpuTexture2D()
{
    if (m_Native && BackEndAlive())
        m_Token->pBackEnd->DestroyTexture(*this);
}

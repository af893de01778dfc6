/*
 * Wraps a created GPU texture and its shader view, takes the size from the texture's description
 * and releases both references on destruction.
 */
#include "engine/content/TextureData.h"

#include "platform/gpu/GpuShaderResourceView.h"
#include "platform/gpu/GpuTexture2D.h"

TextureData::TextureData(GpuTexture2D* pTexture, GpuShaderResourceView* pShaderResourceView, std::uint64_t bytes)
    : m_pTexture(pTexture), m_pShaderResourceView(pShaderResourceView), m_Bytes(bytes)
{
    // A null texture leaves the dimension at zero.
    if (m_pTexture)
    {
        GpuTexture2DDesc desc;
        m_pTexture->GetDesc(&desc);
        m_Dimension = XMFLOAT2(static_cast<float>(desc.Width), static_cast<float>(desc.Height));
    }
}

TextureData::~TextureData()
{
    GpuSafeRelease(m_pTexture);
    GpuSafeRelease(m_pShaderResourceView);
}

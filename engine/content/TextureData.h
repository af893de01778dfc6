#pragma once
#include "platform/math/XMath.h"

#include <cstdint>

class GpuTexture2D;
class GpuShaderResourceView;

// A loaded texture: the resource, the view shaders read it through, and the
// size of its top mip in texels. Owns one reference to each.
class TextureData final
{
public:
    // bytes: what the decoded picture held (every mip and slice).
    TextureData(GpuTexture2D* pTexture, GpuShaderResourceView* pShaderResourceView, std::uint64_t bytes = 0);
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    GpuTexture2D* GetResource() const { return m_pTexture; }
    GpuShaderResourceView* GetShaderResourceView() const { return m_pShaderResourceView; }
    const XMFLOAT2& GetDimension() const { return m_Dimension; }
    std::uint64_t GetByteSize() const { return m_Bytes; }

private:
    GpuTexture2D* m_pTexture;
    GpuShaderResourceView* m_pShaderResourceView;
    XMFLOAT2 m_Dimension{};
    std::uint64_t m_Bytes;
};

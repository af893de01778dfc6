#include "platform/gpu/GpuReadBack.h"

#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuGLFormat.h"

#include <algorithm>
#include <cstring>

HRESULT GpuReadTexture(GpuDeviceContext*, GpuTexture2D* pTexture, std::uint32_t mipLevel, std::uint32_t arraySlice, std::vector<std::uint8_t>& bytes)
{
    if (!pTexture)
        return E_INVALIDARG;
    const GpuTexture2DDesc& desc = pTexture->Desc();
    if (mipLevel >= desc.MipLevels || arraySlice >= desc.ArraySize)
        return E_INVALIDARG;
    const std::uint32_t width = std::max(1u, desc.Width >> mipLevel);
    const std::uint32_t height = std::max(1u, desc.Height >> mipLevel);
    const GpuGLFormat gl = GpuGLTextureFormat(desc.Format, desc.BindFlags);
    GLenum format = gl.Format;
    GLenum type = gl.Type;
    std::uint32_t pitch = GpuRowPitch(desc.Format, width);
    if (pTexture->GLInternalFormat() == GL_DEPTH_COMPONENT32F || pTexture->GLInternalFormat() == GL_DEPTH_COMPONENT16)
    {
        format = GL_DEPTH_COMPONENT;
        type = GL_FLOAT;
        pitch = width * 4;
    }
    else if (pTexture->GLInternalFormat() == GL_DEPTH24_STENCIL8 || pTexture->GLInternalFormat() == GL_DEPTH32F_STENCIL8)
    {
        format = GL_DEPTH_COMPONENT;
        type = GL_FLOAT;
        pitch = width * 4;
    }
    bytes.assign(static_cast<std::size_t>(pitch) * GpuRowCount(desc.Format, height), 0);
    const auto size = static_cast<GLsizei>(bytes.size());
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (gl.Compressed)
        glGetCompressedTextureSubImage(pTexture->GLName(), static_cast<GLint>(mipLevel), 0, 0, static_cast<GLint>(arraySlice), width, height, 1, size, bytes.data());
    else
        glGetTextureSubImage(pTexture->GLName(), static_cast<GLint>(mipLevel), 0, 0, static_cast<GLint>(arraySlice), width, height, 1, format, type, size, bytes.data());
    return glGetError() == GL_NO_ERROR ? S_OK : E_FAIL;
}

HRESULT GpuReadPixel(GpuDeviceContext*, GpuTexture2D* pTexture, std::uint32_t x, std::uint32_t y, std::uint8_t rgba[4])
{
    if (!pTexture || x >= pTexture->Desc().Width || y >= pTexture->Desc().Height)
        return E_INVALIDARG;
    const GpuGLFormat gl = GpuGLTextureFormat(pTexture->Desc().Format, pTexture->Desc().BindFlags);
    if (gl.Type != GL_UNSIGNED_BYTE || (gl.Format != GL_RGBA && gl.Format != GL_BGRA))
        return E_INVALIDARG;
    glGetTextureSubImage(pTexture->GLName(), 0, static_cast<GLint>(x), static_cast<GLint>(y), 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4, rgba);
    return S_OK;
}

HRESULT GpuReadDepth(GpuDeviceContext*, GpuTexture2D* pTexture, std::uint32_t x, std::uint32_t y, float* pDepth)
{
    if (!pTexture || !pDepth || x >= pTexture->Desc().Width || y >= pTexture->Desc().Height)
        return E_INVALIDARG;
    glGetTextureSubImage(pTexture->GLName(), 0, static_cast<GLint>(x), static_cast<GLint>(y), 0, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, 4, pDepth);
    return S_OK;
}

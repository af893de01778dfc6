#include "platform/gpu/GpuDevice.h"

#include "platform/gpu/GpuAdapter.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuGLAccess.h"
#include "platform/gpu/GpuGLFormat.h"
#include "platform/gpu/VertexInputLocations.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
std::optional<GpuFeatureLevel> g_FeatureLevelOverride;

void GLAPIENTRY DebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message, const void*)
{
    if (severity != GL_DEBUG_SEVERITY_NOTIFICATION)
        std::fprintf(stderr, "GL %s: %s\n", type == GL_DEBUG_TYPE_ERROR ? "error" : "note", message);
}

std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    std::uint32_t size = std::max(width, height);
    while (size > 1)
    {
        size /= 2;
        ++levels;
    }
    return levels;
}

// The formats a depth-stencil view may use on a texture of each format.
GpuFormat DepthViewFormatFor(GpuFormat textureFormat)
{
    switch (textureFormat)
    {
    case GpuFormat::R32_TYPELESS: case GpuFormat::D32_FLOAT: return GpuFormat::D32_FLOAT;
    case GpuFormat::R24G8_TYPELESS: case GpuFormat::D24_UNORM_S8_UINT: return GpuFormat::D24_UNORM_S8_UINT;
    case GpuFormat::R16_TYPELESS: case GpuFormat::D16_UNORM: return GpuFormat::D16_UNORM;
    case GpuFormat::R32G8X24_TYPELESS: case GpuFormat::D32_FLOAT_S8X24_UINT: return GpuFormat::D32_FLOAT_S8X24_UINT;
    default: return GpuFormat::UNKNOWN;
    }
}

bool IsTypeless(GpuFormat format)
{
    switch (format)
    {
    case GpuFormat::R32G32B32A32_TYPELESS: case GpuFormat::R32G32B32_TYPELESS: case GpuFormat::R16G16B16A16_TYPELESS:
    case GpuFormat::R32G32_TYPELESS: case GpuFormat::R32G8X24_TYPELESS: case GpuFormat::R10G10B10A2_TYPELESS:
    case GpuFormat::R8G8B8A8_TYPELESS: case GpuFormat::R16G16_TYPELESS: case GpuFormat::R32_TYPELESS:
    case GpuFormat::R24G8_TYPELESS: case GpuFormat::R8G8_TYPELESS: case GpuFormat::R16_TYPELESS:
    case GpuFormat::R8_TYPELESS: case GpuFormat::BC1_TYPELESS: case GpuFormat::BC2_TYPELESS: case GpuFormat::BC3_TYPELESS:
    case GpuFormat::BC4_TYPELESS: case GpuFormat::BC5_TYPELESS: case GpuFormat::B8G8R8A8_TYPELESS:
    case GpuFormat::B8G8R8X8_TYPELESS: case GpuFormat::BC6H_TYPELESS: case GpuFormat::BC7_TYPELESS:
        return true;
    default:
        return false;
    }
}

bool IsDepthStorage(GLenum internalFormat)
{
    return internalFormat == GL_DEPTH_COMPONENT32F || internalFormat == GL_DEPTH_COMPONENT16 ||
           internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}

GLenum CompareFunc(GpuComparisonFunc func)
{
    switch (func)
    {
    case GpuComparisonFunc::Never: return GL_NEVER;
    case GpuComparisonFunc::Less: return GL_LESS;
    case GpuComparisonFunc::Equal: return GL_EQUAL;
    case GpuComparisonFunc::LessEqual: return GL_LEQUAL;
    case GpuComparisonFunc::Greater: return GL_GREATER;
    case GpuComparisonFunc::NotEqual: return GL_NOTEQUAL;
    case GpuComparisonFunc::GreaterEqual: return GL_GEQUAL;
    case GpuComparisonFunc::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum AddressMode(GpuTextureAddressMode mode)
{
    switch (mode)
    {
    case GpuTextureAddressMode::Wrap: return GL_REPEAT;
    case GpuTextureAddressMode::Mirror: return GL_MIRRORED_REPEAT;
    case GpuTextureAddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case GpuTextureAddressMode::Border: return GL_CLAMP_TO_BORDER;
    case GpuTextureAddressMode::MirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
    }
    return 0;
}

bool ValidComparison(GpuComparisonFunc func)
{
    return static_cast<std::uint32_t>(func) >= 1 && static_cast<std::uint32_t>(func) <= 8;
}

bool ValidBlend(GpuBlend blend)
{
    const auto value = static_cast<std::uint32_t>(blend);
    return (value >= 1 && value <= 11) || (value >= 14 && value <= 19);
}

bool ValidBlendOp(GpuBlendOp op)
{
    const auto value = static_cast<std::uint32_t>(op);
    return value >= 1 && value <= 5;
}

bool ValidStencilOp(GpuStencilOp op)
{
    const auto value = static_cast<std::uint32_t>(op);
    return value >= 1 && value <= 8;
}

// The texture behind a render-target or depth-stencil view: a 2D texture
// made with the bind flag the view needs; null otherwise.
GpuTexture2D* TargetTexture(GpuResource* pResource, std::uint32_t bindFlag)
{
    if (pResource->GetType() != GpuResourceDimension::Texture2D)
        return nullptr;
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    return (pTexture->Desc().BindFlags & bindFlag) ? pTexture : nullptr;
}

// Fills a render-target or depth-stencil view description (null: the whole
// texture in its own format) and checks its mip and slices against the
// texture. The format itself is the caller's to check.
template <typename ViewDesc>
HRESULT CompleteTargetViewDesc(const GpuTexture2DDesc& tex, const ViewDesc* pDesc, ViewDesc& desc)
{
    if (pDesc)
        desc = *pDesc;
    else
    {
        desc.Format = tex.Format;
        desc.ViewDimension = tex.ArraySize > 1 ? GpuViewDimension::Texture2DArray : GpuViewDimension::Texture2D;
        desc.ArraySize = tex.ArraySize;
    }
    if (desc.Format == GpuFormat::UNKNOWN)
        desc.Format = tex.Format;
    if (desc.MipSlice >= tex.MipLevels)
        return E_INVALIDARG;
    if (desc.ViewDimension == GpuViewDimension::Texture2D)
    {
        desc.FirstArraySlice = 0;
        desc.ArraySize = 1;
    }
    else if (desc.ViewDimension != GpuViewDimension::Texture2DArray)
        return E_INVALIDARG;
    if (desc.ArraySize == 0 || desc.FirstArraySlice + desc.ArraySize > tex.ArraySize)
        return E_INVALIDARG;
    return S_OK;
}

void ClearGLErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}
}

// Uploads a region of one subresource; shared with the context's updates.
HRESULT GpuUploadTextureRegion(GpuTexture2D* pTexture, std::uint32_t mip, std::uint32_t slice, std::uint32_t x, std::uint32_t y,
                               std::uint32_t width, std::uint32_t height, const void* pData, std::uint32_t rowPitch)
{
    const GpuTexture2DDesc& desc = pTexture->Desc();
    const GpuGLFormat gl = GpuGLTextureFormat(desc.Format, desc.BindFlags);
    const std::uint32_t tightPitch = GpuRowPitch(desc.Format, width);
    const std::uint32_t rows = GpuRowCount(desc.Format, height);
    if (rowPitch == 0)
        rowPitch = tightPitch;
    if (rowPitch < tightPitch)
        return E_INVALIDARG;
    std::vector<unsigned char> packed;
    const void* pixels = pData;
    if (rowPitch != tightPitch)
    {
        packed.resize(static_cast<std::size_t>(tightPitch) * rows);
        for (std::uint32_t row = 0; row < rows; ++row)
            std::memcpy(packed.data() + static_cast<std::size_t>(row) * tightPitch, static_cast<const unsigned char*>(pData) + static_cast<std::size_t>(row) * rowPitch, tightPitch);
        pixels = packed.data();
    }
    const GLuint name = pTexture->GLName();
    const GLenum target = pTexture->GLTarget();
    const GLsizei imageSize = static_cast<GLsizei>(tightPitch * rows);
    ClearGLErrors();
    if (target == GL_TEXTURE_2D)
    {
        if (gl.Compressed)
            glCompressedTextureSubImage2D(name, mip, x, y, width, height, gl.InternalFormat, imageSize, pixels);
        else
            glTextureSubImage2D(name, mip, x, y, width, height, gl.Format, gl.Type, pixels);
    }
    else
    {
        if (gl.Compressed)
            glCompressedTextureSubImage3D(name, mip, x, y, slice, width, height, 1, gl.InternalFormat, imageSize, pixels);
        else
            glTextureSubImage3D(name, mip, x, y, slice, width, height, 1, gl.Format, gl.Type, pixels);
    }
    return glGetError() == GL_NO_ERROR ? S_OK : E_INVALIDARG;
}

void GpuSetFeatureLevelOverride(std::optional<GpuFeatureLevel> level) { g_FeatureLevelOverride = level; }

HRESULT GpuCreateDevice(GpuAdapter*, GpuDevice** ppDevice, GpuFeatureLevel* pFeatureLevel, GpuDeviceContext** ppContext)
{
    auto* pDevice = new GpuDevice;
    const HRESULT hr = pDevice->Initialize();
    if (FAILED(hr))
    {
        pDevice->Release();
        return hr;
    }
    if (pFeatureLevel)
        *pFeatureLevel = pDevice->GetFeatureLevel();
    if (ppContext)
        pDevice->GetImmediateContext(ppContext);
    if (ppDevice)
        *ppDevice = pDevice;
    else
        pDevice->Release();
    return S_OK;
}

HRESULT GpuDevice::Initialize()
{
    if (!VideoAcquire())
        return DXGI_ERROR_UNSUPPORTED;
    m_VideoInitialized = true;
    VideoSetGLAttributes();
    SDL_Window* pWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!pWindow)
    {
        VideoNoteFailure(std::string("No OpenGL window could be created: ") + SDL_GetError());
        return DXGI_ERROR_UNSUPPORTED;
    }
    m_pHiddenWindow = pWindow;
    m_pCurrentWindow = pWindow;
    SDL_GLContext context = SDL_GL_CreateContext(pWindow);
    if (!context)
    {
        VideoNoteFailure(std::string("No OpenGL 4.5 core context could be created: ") + SDL_GetError());
        return DXGI_ERROR_UNSUPPORTED;
    }
    m_pGLContext = context;
    SDL_GL_MakeCurrent(pWindow, context);
    SDL_GL_SetSwapInterval(0);

    const int version = epoxy_gl_version();
    if (version < 45)
        VideoNoteFailure("OpenGL 4.5 is needed; the context offers " + std::to_string(version / 10) + "." +
                         std::to_string(version % 10));
    if (version < 33)
        return DXGI_ERROR_UNSUPPORTED;
    if (version >= 43)
        m_FeatureLevel = GpuFeatureLevel::Level_11_0;
    else if (version >= 40)
        m_FeatureLevel = GpuFeatureLevel::Level_10_1;
    else
        m_FeatureLevel = GpuFeatureLevel::Level_10_0;
    if (g_FeatureLevelOverride)
        m_FeatureLevel = *g_FeatureLevelOverride;
    if (version < 45)
        return DXGI_ERROR_UNSUPPORTED; // the layer is written against 4.5 DSA

    if (std::getenv("TARNWICK_GL_DEBUG"))
    {
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(DebugMessage, nullptr);
    }
    // Direct3D's conventions: depth 0..1, row 0 at the top, seamless cubes,
    // sRGB targets encode on write, rows of any byte alignment.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(GL_CW);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    m_Token = std::make_shared<GpuContextToken>();
    m_pImmediateContext = new GpuDeviceContext(this);
    m_Token->pContext = m_pImmediateContext;
    return S_OK;
}

GpuDevice::~GpuDevice()
{
    if (m_pImmediateContext)
    {
        MakeCurrent();
        m_pImmediateContext->ClearState();
        m_pImmediateContext->Release();
        m_pImmediateContext = nullptr;
    }
    if (m_Token)
    {
        m_Token->Alive = false;
        m_Token->pContext = nullptr;
    }
    if (m_pGLContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pGLContext));
    if (m_pHiddenWindow)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_pHiddenWindow));
    if (m_VideoInitialized)
        VideoRelease();
}

void GpuDevice::MakeCurrent()
{
    if (m_pGLContext)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_pCurrentWindow), static_cast<SDL_GLContext>(m_pGLContext));
}

void GpuDevice::GetImmediateContext(GpuDeviceContext** ppContext)
{
    if (!ppContext)
        return;
    m_pImmediateContext->AddRef();
    *ppContext = m_pImmediateContext;
}

HRESULT GpuDevice::CreateBuffer(const GpuBufferDesc* pDesc, const GpuSubresourceData* pInitialData, GpuBuffer** ppBuffer)
{
    if (!pDesc || !ppBuffer)
        return E_INVALIDARG;
    *ppBuffer = nullptr;
    const GpuBufferDesc& desc = *pDesc;
    if (desc.ByteWidth == 0)
        return E_INVALIDARG;
    if ((desc.BindFlags & GPU_BIND_CONSTANT_BUFFER) && desc.ByteWidth % 16 != 0)
        return E_INVALIDARG;
    if (desc.Usage == GpuUsage::Immutable && (!pInitialData || !pInitialData->pSysMem))
        return E_INVALIDARG;
    if (desc.Usage == GpuUsage::Dynamic && !(desc.CPUAccessFlags & GPU_CPU_ACCESS_WRITE))
        return E_INVALIDARG;
    if (desc.Usage == GpuUsage::Staging && (desc.BindFlags != 0 || desc.CPUAccessFlags == 0))
        return E_INVALIDARG;
    const void* data = pInitialData ? pInitialData->pSysMem : nullptr;

    auto* pBuffer = new GpuBuffer(m_Token, desc);
    GLuint name = 0;
    glCreateBuffers(1, &name);
    pBuffer->m_GLName = name;
    ClearGLErrors();
    switch (desc.Usage)
    {
    case GpuUsage::Immutable: glNamedBufferStorage(name, desc.ByteWidth, data, 0); break;
    case GpuUsage::Default: glNamedBufferStorage(name, desc.ByteWidth, data, GL_DYNAMIC_STORAGE_BIT); break;
    // Mutable storage, so a discarding map can orphan it.
    case GpuUsage::Dynamic: glNamedBufferData(name, desc.ByteWidth, data, GL_DYNAMIC_DRAW); break;
    case GpuUsage::Staging: glNamedBufferStorage(name, desc.ByteWidth, data, GL_DYNAMIC_STORAGE_BIT | GL_MAP_READ_BIT | GL_MAP_WRITE_BIT); break;
    }
    if (glGetError() != GL_NO_ERROR)
    {
        pBuffer->Release();
        return E_OUTOFMEMORY;
    }
    *ppBuffer = pBuffer;
    return S_OK;
}

HRESULT GpuDevice::CreateTexture2D(const GpuTexture2DDesc* pDesc, const GpuSubresourceData* pInitialData, GpuTexture2D** ppTexture)
{
    if (!pDesc || !ppTexture)
        return E_INVALIDARG;
    *ppTexture = nullptr;
    GpuTexture2DDesc desc = *pDesc;
    constexpr std::uint32_t maxSize = 16384;
    if (desc.Width == 0 || desc.Height == 0 || desc.Width > maxSize || desc.Height > maxSize)
        return E_INVALIDARG;
    if (desc.ArraySize == 0 || desc.ArraySize > 2048 || desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0)
        return E_INVALIDARG;
    const GpuGLFormat gl = GpuGLTextureFormat(desc.Format, desc.BindFlags);
    if (gl.InternalFormat == 0)
        return E_INVALIDARG;
    const std::uint32_t fullMips = FullMipCount(desc.Width, desc.Height);
    if (desc.MipLevels == 0)
        desc.MipLevels = fullMips;
    if (desc.MipLevels > fullMips)
        return E_INVALIDARG;
    const bool depthBind = (desc.BindFlags & GPU_BIND_DEPTH_STENCIL) != 0;
    const bool renderBind = (desc.BindFlags & GPU_BIND_RENDER_TARGET) != 0;
    if (depthBind && renderBind)
        return E_INVALIDARG;
    if (depthBind && DepthViewFormatFor(desc.Format) == GpuFormat::UNKNOWN)
        return E_INVALIDARG;
    if (GpuIsDepthFormat(desc.Format) && (desc.BindFlags & GPU_BIND_SHADER_RESOURCE))
        return E_INVALIDARG; // sampled depth needs a typeless texture
    if (GpuIsDepthFormat(desc.Format) && !depthBind)
        return E_INVALIDARG;
    if (gl.Compressed && (depthBind || renderBind))
        return E_INVALIDARG;
    if ((desc.MiscFlags & GPU_RESOURCE_MISC_GENERATE_MIPS) &&
        (!renderBind || !(desc.BindFlags & GPU_BIND_SHADER_RESOURCE)))
        return E_INVALIDARG;
    const bool cube = (desc.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE) != 0;
    if (cube && (desc.ArraySize % 6 != 0 || desc.Width != desc.Height))
        return E_INVALIDARG;
    if (desc.Usage == GpuUsage::Immutable && (!pInitialData || !pInitialData->pSysMem))
        return E_INVALIDARG;
    if (desc.Usage == GpuUsage::Dynamic && (desc.MipLevels != 1 || desc.ArraySize != 1 || !(desc.CPUAccessFlags & GPU_CPU_ACCESS_WRITE)))
        return E_INVALIDARG;

    auto* pTexture = new GpuTexture2D(m_Token, desc);
    GLenum target = GL_TEXTURE_2D;
    if (cube)
        target = desc.ArraySize == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_CUBE_MAP_ARRAY;
    else if (desc.ArraySize > 1)
        target = GL_TEXTURE_2D_ARRAY;
    GLuint name = 0;
    glCreateTextures(target, 1, &name);
    pTexture->m_GLName = name;
    pTexture->m_GLTarget = target;
    pTexture->m_GLInternalFormat = gl.InternalFormat;
    ClearGLErrors();
    if (target == GL_TEXTURE_2D || target == GL_TEXTURE_CUBE_MAP)
        glTextureStorage2D(name, desc.MipLevels, gl.InternalFormat, desc.Width, desc.Height);
    else
        glTextureStorage3D(name, desc.MipLevels, gl.InternalFormat, desc.Width, desc.Height, desc.ArraySize);
    glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.MipLevels - 1));
    if (glGetError() != GL_NO_ERROR)
    {
        pTexture->Release();
        return E_OUTOFMEMORY;
    }
    if (pInitialData)
    {
        for (std::uint32_t slice = 0; slice < desc.ArraySize; ++slice)
            for (std::uint32_t mip = 0; mip < desc.MipLevels; ++mip)
            {
                const GpuSubresourceData& data = pInitialData[mip + slice * desc.MipLevels];
                if (!data.pSysMem)
                {
                    pTexture->Release();
                    return E_INVALIDARG;
                }
                const std::uint32_t w = std::max(1u, desc.Width >> mip);
                const std::uint32_t h = std::max(1u, desc.Height >> mip);
                const HRESULT hr = GpuUploadTextureRegion(pTexture, mip, slice, 0, 0, w, h, data.pSysMem, data.SysMemPitch);
                if (FAILED(hr))
                {
                    pTexture->Release();
                    return hr;
                }
            }
    }
    *ppTexture = pTexture;
    return S_OK;
}

HRESULT GpuDevice::CreateShaderResourceView(GpuResource* pResource, const GpuShaderResourceViewDesc* pDesc, GpuShaderResourceView** ppView)
{
    if (!pResource || !ppView)
        return E_INVALIDARG;
    *ppView = nullptr;
    if (pResource->GetType() != GpuResourceDimension::Texture2D)
        return E_INVALIDARG;
    auto* pTexture = static_cast<GpuTexture2D*>(pResource);
    const GpuTexture2DDesc& tex = pTexture->Desc();
    if (!(tex.BindFlags & GPU_BIND_SHADER_RESOURCE))
        return E_INVALIDARG;

    GpuShaderResourceViewDesc desc;
    if (pDesc)
        desc = *pDesc;
    else
    {
        desc.Format = tex.Format;
        if (tex.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE)
            desc.ViewDimension = tex.ArraySize == 6 ? GpuViewDimension::TextureCube : GpuViewDimension::TextureCubeArray;
        else
            desc.ViewDimension = tex.ArraySize > 1 ? GpuViewDimension::Texture2DArray : GpuViewDimension::Texture2D;
    }
    if (desc.Format == GpuFormat::UNKNOWN)
        desc.Format = tex.Format;
    if (IsTypeless(desc.Format))
        return E_INVALIDARG;
    if (desc.MipLevels == 0xFFFFFFFFu)
        desc.MipLevels = tex.MipLevels - std::min(desc.MostDetailedMip, tex.MipLevels);
    if (desc.MostDetailedMip >= tex.MipLevels || desc.MipLevels == 0 || desc.MostDetailedMip + desc.MipLevels > tex.MipLevels)
        return E_INVALIDARG;

    GLenum target = 0;
    std::uint32_t layers = 1;
    std::uint32_t firstLayer = 0;
    switch (desc.ViewDimension)
    {
    case GpuViewDimension::Texture2D:
        target = GL_TEXTURE_2D;
        desc.FirstArraySlice = 0;
        desc.ArraySize = 1;
        break;
    case GpuViewDimension::Texture2DArray:
        target = GL_TEXTURE_2D_ARRAY;
        if (desc.ArraySize == 0xFFFFFFFFu)
            desc.ArraySize = tex.ArraySize - std::min(desc.FirstArraySlice, tex.ArraySize);
        layers = desc.ArraySize;
        firstLayer = desc.FirstArraySlice;
        break;
    case GpuViewDimension::TextureCube:
        target = GL_TEXTURE_CUBE_MAP;
        desc.FirstArraySlice = 0;
        desc.ArraySize = 1;
        layers = 6;
        if (!(tex.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE))
            return E_INVALIDARG;
        break;
    case GpuViewDimension::TextureCubeArray:
        target = GL_TEXTURE_CUBE_MAP_ARRAY;
        if (!(tex.MiscFlags & GPU_RESOURCE_MISC_TEXTURECUBE))
            return E_INVALIDARG;
        if (desc.ArraySize == 0xFFFFFFFFu)
            desc.ArraySize = tex.ArraySize / 6 - std::min(desc.FirstArraySlice, tex.ArraySize / 6);
        layers = desc.ArraySize * 6;
        firstLayer = desc.FirstArraySlice * 6;
        break;
    default:
        return E_INVALIDARG;
    }
    if (layers == 0 || firstLayer + layers > tex.ArraySize)
        return E_INVALIDARG;

    // Depth storage is sampled as it is (the view format names its red channel).
    GLenum viewFormat = pTexture->GLInternalFormat();
    if (!IsDepthStorage(viewFormat))
    {
        viewFormat = GpuGLTextureFormat(desc.Format, 0).InternalFormat;
        if (viewFormat == 0)
            return E_INVALIDARG;
    }
    const bool whole = desc.MostDetailedMip == 0 && desc.MipLevels == tex.MipLevels && firstLayer == 0 && layers == tex.ArraySize;
    auto* pView = new GpuShaderResourceView(m_Token, pResource, desc);
    pView->m_GLTarget = target;
    if (!(whole && target == pTexture->GLTarget() && viewFormat == pTexture->GLInternalFormat()))
    {
        GLuint view = 0;
        glGenTextures(1, &view);
        ClearGLErrors();
        glTextureView(view, target, pTexture->GLName(), viewFormat, desc.MostDetailedMip, desc.MipLevels, firstLayer, layers);
        pView->m_GLView = view;
        if (glGetError() != GL_NO_ERROR)
        {
            pView->Release();
            return E_INVALIDARG;
        }
    }
    *ppView = pView;
    return S_OK;
}

HRESULT GpuDevice::CreateRenderTargetView(GpuResource* pResource, const GpuRenderTargetViewDesc* pDesc, GpuRenderTargetView** ppView)
{
    if (!pResource || !ppView)
        return E_INVALIDARG;
    *ppView = nullptr;
    GpuTexture2D* pTexture = TargetTexture(pResource, GPU_BIND_RENDER_TARGET);
    GpuRenderTargetViewDesc desc;
    if (!pTexture || FAILED(CompleteTargetViewDesc(pTexture->Desc(), pDesc, desc)) || IsTypeless(desc.Format))
        return E_INVALIDARG;

    auto* pView = new GpuRenderTargetView(m_Token, pTexture, desc, m_NextViewId++);
    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    pView->m_GLFramebuffer = fbo;
    pTexture->AttachToFramebuffer(fbo, GL_COLOR_ATTACHMENT0, desc.MipSlice, desc.FirstArraySlice, desc.ArraySize);
    glNamedFramebufferDrawBuffer(fbo, GL_COLOR_ATTACHMENT0);
    if (glCheckNamedFramebufferStatus(fbo, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        pView->Release();
        return E_INVALIDARG;
    }
    *ppView = pView;
    return S_OK;
}

HRESULT GpuDevice::CreateDepthStencilView(GpuResource* pResource, const GpuDepthStencilViewDesc* pDesc, GpuDepthStencilView** ppView)
{
    if (!pResource || !ppView)
        return E_INVALIDARG;
    *ppView = nullptr;
    GpuTexture2D* pTexture = TargetTexture(pResource, GPU_BIND_DEPTH_STENCIL);
    GpuDepthStencilViewDesc desc;
    if (!pTexture || FAILED(CompleteTargetViewDesc(pTexture->Desc(), pDesc, desc)) || !GpuIsDepthFormat(desc.Format) ||
        DepthViewFormatFor(pTexture->Desc().Format) != desc.Format)
        return E_INVALIDARG;

    auto* pView = new GpuDepthStencilView(m_Token, pTexture, desc, m_NextViewId++);
    pView->m_HasStencil = desc.Format == GpuFormat::D24_UNORM_S8_UINT || desc.Format == GpuFormat::D32_FLOAT_S8X24_UINT;
    const GLenum attachment = pView->m_HasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    pView->m_GLFramebuffer = fbo;
    pTexture->AttachToFramebuffer(fbo, attachment, desc.MipSlice, desc.FirstArraySlice, desc.ArraySize);
    glNamedFramebufferDrawBuffer(fbo, GL_NONE);
    glNamedFramebufferReadBuffer(fbo, GL_NONE);
    if (glCheckNamedFramebufferStatus(fbo, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        pView->Release();
        return E_INVALIDARG;
    }
    *ppView = pView;
    return S_OK;
}

HRESULT GpuDevice::CreateInputLayout(const GpuInputElementDesc* pElements, std::uint32_t numElements, const GpuInputSignature* pSignature, GpuInputLayout** ppLayout)
{
    if (!ppLayout || (numElements > 0 && !pElements) || numElements > GpuVertexInputLocationCount)
        return E_INVALIDARG;
    *ppLayout = nullptr;
    std::vector<GpuInputLayout::Attribute> attributes;
    std::uint32_t nextOffset[GPU_MAX_VERTEX_BUFFER_SLOTS] = {};
    // An input the signature places (a program binds its inputs where its
    // whole signature has room) goes there; any other element at its
    // semantic's own location. An element the shader does not read that
    // would share a location with one it reads is left out.
    std::vector<int> locations(numElements, -1);
    std::vector<bool> placed(numElements, false);
    std::uint32_t usedLocations = 0;
    for (std::uint32_t i = 0; i < numElements && pSignature; ++i)
        for (const GpuSignatureParameter& parameter : pSignature->Parameters)
            if (pElements[i].SemanticName && parameter.Location >= 0 && parameter.Location < GpuVertexInputLocationCount &&
                parameter.SemanticIndex == pElements[i].SemanticIndex &&
                strcasecmp(parameter.SemanticName.c_str(), pElements[i].SemanticName) == 0)
            {
                if (usedLocations & (1u << parameter.Location))
                    return E_INVALIDARG;
                usedLocations |= 1u << parameter.Location;
                locations[i] = parameter.Location;
                placed[i] = true;
            }
    for (std::uint32_t i = 0; i < numElements; ++i)
    {
        const GpuInputElementDesc& element = pElements[i];
        const GpuGLVertexFormat format = GpuGLVertexAttributeFormat(element.Format);
        if (!element.SemanticName || format.Size == 0 || element.InputSlot >= GPU_MAX_VERTEX_BUFFER_SLOTS)
            return E_INVALIDARG;
        int location = locations[i];
        if (!placed[i])
        {
            location = GpuVertexInputLocation(element.SemanticName, element.SemanticIndex);
            if (location < 0)
                return E_INVALIDARG;
            if (usedLocations & (1u << location))
            {
                if (!pSignature)
                    return E_INVALIDARG;
                nextOffset[element.InputSlot] = (element.AlignedByteOffset == GPU_APPEND_ALIGNED_ELEMENT ? nextOffset[element.InputSlot] : element.AlignedByteOffset) + format.Bytes;
                continue;
            }
            usedLocations |= 1u << location;
        }
        GpuInputLayout::Attribute attribute;
        attribute.SemanticName = element.SemanticName;
        attribute.SemanticIndex = element.SemanticIndex;
        attribute.Location = location;
        attribute.Format = element.Format;
        attribute.InputSlot = element.InputSlot;
        attribute.Offset = element.AlignedByteOffset == GPU_APPEND_ALIGNED_ELEMENT ? nextOffset[element.InputSlot] : element.AlignedByteOffset;
        nextOffset[element.InputSlot] = attribute.Offset + format.Bytes;
        attribute.Integer = format.Integer;
        attribute.PerInstance = element.InputSlotClass == GpuInputClassification::PerInstanceData;
        attribute.StepRate = element.InstanceDataStepRate;
        attributes.push_back(attribute);
    }
    if (pSignature)
    {
        for (const GpuSignatureParameter& parameter : pSignature->Parameters)
        {
            if (GpuVertexInputLocation(parameter.SemanticName.c_str(), parameter.SemanticIndex) < 0)
                continue;
            auto it = std::find_if(attributes.begin(), attributes.end(), [&](const GpuInputLayout::Attribute& a) {
                return a.SemanticIndex == parameter.SemanticIndex && strcasecmp(a.SemanticName.c_str(), parameter.SemanticName.c_str()) == 0;
            });
            if (it == attributes.end())
                return E_INVALIDARG;
            // Integer data read by a float input is converted, as the original does.
            const bool integerInput = parameter.ComponentType == GpuRegisterComponentType::UInt32 || parameter.ComponentType == GpuRegisterComponentType::SInt32;
            it->Integer = it->Integer && integerInput;
        }
    }
    *ppLayout = new GpuInputLayout(m_Token, std::move(attributes));
    return S_OK;
}

HRESULT GpuDevice::CreateRasterizerState(const GpuRasterizerDesc* pDesc, GpuRasterizerState** ppState)
{
    if (!pDesc || !ppState)
        return E_INVALIDARG;
    *ppState = nullptr;
    if ((pDesc->FillMode != GpuFillMode::Solid && pDesc->FillMode != GpuFillMode::Wireframe) ||
        static_cast<std::uint32_t>(pDesc->CullMode) < 1 || static_cast<std::uint32_t>(pDesc->CullMode) > 3)
        return E_INVALIDARG;
    *ppState = new GpuRasterizerState(*pDesc);
    return S_OK;
}

HRESULT GpuDevice::CreateBlendState(const GpuBlendDesc* pDesc, GpuBlendState** ppState)
{
    if (!pDesc || !ppState)
        return E_INVALIDARG;
    *ppState = nullptr;
    const std::uint32_t count = pDesc->IndependentBlendEnable ? GPU_MAX_RENDER_TARGETS : 1;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const GpuRenderTargetBlendDesc& rt = pDesc->RenderTarget[i];
        if (rt.BlendEnable && (!ValidBlend(rt.SrcBlend) || !ValidBlend(rt.DestBlend) || !ValidBlend(rt.SrcBlendAlpha) ||
                               !ValidBlend(rt.DestBlendAlpha) || !ValidBlendOp(rt.BlendOp) || !ValidBlendOp(rt.BlendOpAlpha)))
            return E_INVALIDARG;
    }
    *ppState = new GpuBlendState(*pDesc);
    return S_OK;
}

HRESULT GpuDevice::CreateDepthStencilState(const GpuDepthStencilDesc* pDesc, GpuDepthStencilState** ppState)
{
    if (!pDesc || !ppState)
        return E_INVALIDARG;
    *ppState = nullptr;
    const auto validFace = [](const GpuDepthStencilOpDesc& face) {
        return ValidStencilOp(face.StencilFailOp) && ValidStencilOp(face.StencilDepthFailOp) && ValidStencilOp(face.StencilPassOp) && ValidComparison(face.StencilFunc);
    };
    if (static_cast<std::uint32_t>(pDesc->DepthWriteMask) > 1 || (pDesc->DepthEnable && !ValidComparison(pDesc->DepthFunc)) ||
        (pDesc->StencilEnable && (!validFace(pDesc->FrontFace) || !validFace(pDesc->BackFace))))
        return E_INVALIDARG;
    *ppState = new GpuDepthStencilState(*pDesc);
    return S_OK;
}

HRESULT GpuDevice::CreateSamplerState(const GpuSamplerDesc* pDesc, GpuSamplerState** ppState)
{
    if (!pDesc || !ppState)
        return E_INVALIDARG;
    *ppState = nullptr;
    const GpuSamplerDesc& desc = *pDesc;
    const auto filter = static_cast<std::uint32_t>(desc.Filter);
    if ((filter & ~0xD5u) != 0 || AddressMode(desc.AddressU) == 0 || AddressMode(desc.AddressV) == 0 || AddressMode(desc.AddressW) == 0 ||
        desc.MaxAnisotropy > 16 || ((filter & 0x80u) && !ValidComparison(desc.ComparisonFunc)))
        return E_INVALIDARG;
    auto* pState = new GpuSamplerState(m_Token, desc);
    GLuint name = 0;
    glCreateSamplers(1, &name);
    pState->m_GLName = name;
    GpuGLConfigureSampler(name, desc);
    *ppState = pState;
    return S_OK;
}

void GpuGLConfigureSampler(unsigned int sampler, const GpuSamplerDesc& desc)
{
    const auto filter = static_cast<std::uint32_t>(desc.Filter);
    const bool anisotropic = (filter & 0x40u) != 0;
    const bool minLinear = anisotropic || (filter & 0x10u);
    const bool magLinear = anisotropic || (filter & 0x4u);
    const bool mipLinear = anisotropic || (filter & 0x1u);
    const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                       : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    // An address mode out of range clamps.
    const auto address = [](GpuTextureAddressMode mode) {
        const GLenum gl = AddressMode(mode);
        return static_cast<GLint>(gl ? gl : GL_CLAMP_TO_EDGE);
    };
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, address(desc.AddressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, address(desc.AddressV));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, address(desc.AddressW));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, desc.MipLODBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.MinLOD);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.MaxLOD);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.BorderColor);
    if (anisotropic && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(std::max(1u, desc.MaxAnisotropy)));
    // Comparison filters only; the minimum/maximum filters (0x100 set) do not compare.
    if ((filter & 0x180u) == 0x80u)
    {
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(CompareFunc(desc.ComparisonFunc)));
    }
}

/*
 * Builds and owns a colour texture and/or a depth-stencil texture with their views, either created
 * from the description or wrapped around textures the caller supplies. Create releases the old
 * resources, corrects the description through IsValid, then runs CreateColor and CreateDepth in
 * that order. Each writes what it learns or makes back into m_Desc, so GetDesc afterwards
 * describes the real target and can be fed back to Create. Created depth textures are stored
 * typeless so the same memory can be viewed as depth and, when asked, as a shader resource; the
 * format helpers translate between these forms.
 */
#include "engine/graphics/RenderTarget.h"

#include "engine/core/Logger.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"

namespace
{
// A supplied depth texture reports its storage (typeless) format; its view
// needs the depth format that storage stands for.
GpuFormat DepthFormatOfTexture(GpuFormat textureFormat)
{
    // The inverse of GetDepthResourceFormat; a format outside the four pairs passes through
    // unchanged.
    switch (textureFormat)
    {
    case GpuFormat::R32G8X24_TYPELESS: return GpuFormat::D32_FLOAT_S8X24_UINT;
    case GpuFormat::R32_TYPELESS: return GpuFormat::D32_FLOAT;
    case GpuFormat::R24G8_TYPELESS: return GpuFormat::D24_UNORM_S8_UINT;
    case GpuFormat::R16_TYPELESS: return GpuFormat::D16_UNORM;
    default: return textureFormat;
    }
}
}

RenderTarget::RenderTarget(GpuDevice* pDevice) : m_pDevice(pDevice) {}

RenderTarget::~RenderTarget() { CleanUp(); }

// Releases all six resources but keeps m_Desc.
void RenderTarget::CleanUp()
{
    GpuSafeRelease(m_pColor);
    GpuSafeRelease(m_pDepth);
    GpuSafeRelease(m_pRenderTargetView);
    GpuSafeRelease(m_pColorShaderResourceView);
    GpuSafeRelease(m_pDepthShaderResourceView);
    GpuSafeRelease(m_pDepthStencilView);
}

HRESULT RenderTarget::Create(RenderTargetDesc desc)
{
    // Hold the supplied textures first: one of them may be this target's own
    // texture (re-creating from GetDesc), which CleanUp is about to release.
    GpuTexture2D* pSuppliedColor = desc.ColorBuffer;
    GpuTexture2D* pSuppliedDepth = desc.DepthBuffer;
    if (pSuppliedColor)
        pSuppliedColor->AddRef();
    if (pSuppliedDepth)
        pSuppliedDepth->AddRef();
    CleanUp();
    // IsValid edits the local copy in place, forcing on any buffer an SRV needs, before it becomes
    // m_Desc.
    IsValid(desc);
    m_Desc = desc;
    HRESULT hr = CreateColor(pSuppliedColor);
    if (FAILED(hr))
    {
        // CreateDepth, which would take over the depth reference, never runs, so the extra
        // reference is dropped here; the colour reference already belongs to m_pColor.
        GpuSafeRelease(pSuppliedDepth);
        return hr;
    }
    hr = CreateDepth(pSuppliedDepth);
    if (FAILED(hr))
        return hr;
    return S_OK;
}

void RenderTarget::IsValid(RenderTargetDesc& desc) const
{
    // The size is checked only when no texture is supplied, since a supplied texture's own size
    // replaces it.
    if (!desc.ColorBuffer && !desc.DepthBuffer && (desc.Width <= 0 || desc.Height <= 0))
        Logger::LogError(L"RenderTarget::IsValid() > Invalid Width and/or Height!");
    if (!desc.EnableColorBuffer && !desc.EnableDepthBuffer)
        Logger::LogError(
            L"RenderTarget::IsValid() > Rendertarget must contain at least one buffer! (Color AND/OR Depth)");
    if (desc.EnableDepthSRV && !desc.EnableDepthBuffer)
    {
        Logger::LogWarning(
            L"RenderTarget::IsValid() > Forced 'EnableDepthBuffer' flag because 'EnableDepthSRV' is enabled by user.");
        desc.EnableDepthBuffer = true;
    }
    if (desc.EnableColorSRV && !desc.EnableColorBuffer)
    {
        Logger::LogWarning(
            L"RenderTarget::IsValid() > Forced 'EnableColorBuffer' flag because 'EnableColorSRV' is enabled by user.");
        desc.EnableColorBuffer = true;
    }
}

HRESULT RenderTarget::CreateColor(GpuTexture2D* pSupplied)
{
    if (pSupplied)
    {
        // The supplied texture's size, format and shader-resource binding replace what the
        // description said: a 1920×1080 texture made without shader-resource binding gives those
        // sizes and EnableColorSRV false.
        m_pColor = pSupplied; // the reference taken in Create
        GpuTexture2DDesc texture;
        m_pColor->GetDesc(&texture);
        m_Desc.Width = static_cast<int>(texture.Width);
        m_Desc.Height = static_cast<int>(texture.Height);
        m_Desc.ColorFormat = texture.Format;
        m_Desc.EnableColorSRV = (texture.BindFlags & GPU_BIND_SHADER_RESOURCE) != 0;
    }
    // With colour off even a supplied texture is let go, dropping the reference Create took.
    if (!m_Desc.EnableColorBuffer)
    {
        GpuSafeRelease(m_pColor);
        GpuSafeRelease(m_pRenderTargetView);
        GpuSafeRelease(m_pColorShaderResourceView);
        return S_OK;
    }
    if (!m_pColor)
    {
        GpuTexture2DDesc texture;
        texture.Width = static_cast<std::uint32_t>(m_Desc.Width);
        texture.Height = static_cast<std::uint32_t>(m_Desc.Height);
        texture.MipLevels = 1;
        texture.ArraySize = 1;
        texture.Format = m_Desc.ColorFormat;
        texture.Usage = GpuUsage::Default;
        // The shader-resource flag is added only when a colour SRV is wanted; mip generation needs
        // its misc flag.
        texture.BindFlags = GPU_BIND_RENDER_TARGET | (m_Desc.EnableColorSRV ? GPU_BIND_SHADER_RESOURCE : 0);
        texture.MiscFlags = m_Desc.GenerateMipMaps ? GPU_RESOURCE_MISC_GENERATE_MIPS : 0;
        const HRESULT hr = m_pDevice->CreateTexture2D(&texture, nullptr, &m_pColor);
        if (FAILED(hr))
            return hr;
        // Recorded in the description, so passing GetDesc back to Create supplies this very
        // texture, which is why Create references supplied textures before CleanUp.
        m_Desc.ColorBuffer = m_pColor;
    }
    // A null view description views the whole texture in its own format.
    HRESULT hr = m_pDevice->CreateRenderTargetView(m_pColor, nullptr, &m_pRenderTargetView);
    if (FAILED(hr))
        return hr;
    if (m_Desc.EnableColorSRV)
    {
        hr = m_pDevice->CreateShaderResourceView(m_pColor, nullptr, &m_pColorShaderResourceView);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT RenderTarget::CreateDepth(GpuTexture2D* pSupplied)
{
    if (pSupplied)
    {
        // A supplied depth texture's size replaces the width and height, after any supplied colour
        // texture set them; its typeless format is mapped back to the depth format the views need.
        m_pDepth = pSupplied;
        GpuTexture2DDesc texture;
        m_pDepth->GetDesc(&texture);
        m_Desc.Width = static_cast<int>(texture.Width);
        m_Desc.Height = static_cast<int>(texture.Height);
        m_Desc.DepthFormat = DepthFormatOfTexture(texture.Format);
    }
    if (!m_Desc.EnableDepthBuffer)
    {
        GpuSafeRelease(m_pDepth);
        GpuSafeRelease(m_pDepthStencilView);
        GpuSafeRelease(m_pDepthShaderResourceView);
        return S_OK;
    }
    if (!m_pDepth)
    {
        GpuTexture2DDesc texture;
        texture.Width = static_cast<std::uint32_t>(m_Desc.Width);
        texture.Height = static_cast<std::uint32_t>(m_Desc.Height);
        texture.MipLevels = 1;
        texture.ArraySize = 1;
        // Stored typeless, e.g. D32_FLOAT as R32_TYPELESS, so a depth view (D32_FLOAT) and a
        // shader view (R32_FLOAT) can both be made over it.
        texture.Format = GetDepthResourceFormat(m_Desc.DepthFormat);
        texture.Usage = GpuUsage::Default;
        texture.BindFlags = GPU_BIND_DEPTH_STENCIL | (m_Desc.EnableDepthSRV ? GPU_BIND_SHADER_RESOURCE : 0);
        const HRESULT hr = m_pDevice->CreateTexture2D(&texture, nullptr, &m_pDepth);
        if (FAILED(hr))
            return hr;
        m_Desc.DepthBuffer = m_pDepth;
    }
    GpuDepthStencilViewDesc view;
    // The view needs an explicit depth format because the texture itself may be typeless.
    view.Format = m_Desc.DepthFormat;
    view.ViewDimension = GpuViewDimension::Texture2D;
    view.Flags = 0;
    view.MipSlice = 0;
    HRESULT hr = m_pDevice->CreateDepthStencilView(m_pDepth, &view, &m_pDepthStencilView);
    if (FAILED(hr))
        return hr;
    if (m_Desc.EnableDepthSRV)
    {
        GpuShaderResourceViewDesc srv;
        // The depth bits as a readable format; for the stencil formats the stencil bits are left
        // out of the view.
        srv.Format = GetDepthSRVFormat(m_Desc.DepthFormat);
        srv.ViewDimension = GpuViewDimension::Texture2D;
        srv.MostDetailedMip = 0;
        srv.MipLevels = 1;
        hr = m_pDevice->CreateShaderResourceView(m_pDepth, &srv, &m_pDepthShaderResourceView);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

GpuShaderResourceView* RenderTarget::GetShaderResourceView() const
{
    // Logs but still returns the member, which is null when no view was made.
    if (!m_Desc.EnableColorSRV)
        Logger::LogError(L"RenderTarget::GetShaderResourceView(...) > No COLOR SRV created during Creation. (Make sure "
                         L"to enable 'EnableColorSRV' during RT Creation)");
    return m_pColorShaderResourceView;
}

void RenderTarget::Clear(GpuDeviceContext* pDeviceContext, const float colorRGBA[4]) const
{
    if (!pDeviceContext)
        return;
    // Checks both flag and view, so a target whose creation failed part-way is cleared only where
    // a view exists.
    if (m_Desc.EnableColorBuffer && m_pRenderTargetView)
        pDeviceContext->ClearRenderTargetView(m_pRenderTargetView, colorRGBA);
    if (m_Desc.EnableDepthBuffer && m_pDepthStencilView)
        pDeviceContext->ClearDepthStencilView(m_pDepthStencilView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
}

GpuFormat RenderTarget::GetDepthResourceFormat(GpuFormat depthFormat)
{
    switch (depthFormat)
    {
    case GpuFormat::D32_FLOAT_S8X24_UINT: return GpuFormat::R32G8X24_TYPELESS;
    case GpuFormat::D32_FLOAT: return GpuFormat::R32_TYPELESS;
    case GpuFormat::D24_UNORM_S8_UINT: return GpuFormat::R24G8_TYPELESS;
    case GpuFormat::D16_UNORM: return GpuFormat::R16_TYPELESS;
    // An unlisted format gives UNKNOWN after logging an error.
    default:
        Logger::LogError(L"RenderTarget::GetDepthResourceFormat(...) > Format not supported!");
        return GpuFormat::UNKNOWN;
    }
}

GpuFormat RenderTarget::GetDepthSRVFormat(GpuFormat depthFormat)
{
    switch (depthFormat)
    {
    case GpuFormat::D32_FLOAT_S8X24_UINT: return GpuFormat::R32_FLOAT_X8X24_TYPELESS;
    case GpuFormat::D32_FLOAT: return GpuFormat::R32_FLOAT;
    case GpuFormat::D24_UNORM_S8_UINT: return GpuFormat::R24_UNORM_X8_TYPELESS;
    case GpuFormat::D16_UNORM: return GpuFormat::R16_UNORM;
    default:
        Logger::LogError(L"RenderTarget::GetDepthSRVFormat(...) > Format not supported!");
        return GpuFormat::UNKNOWN;
    }
}

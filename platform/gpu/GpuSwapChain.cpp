/*
 * Presents an offscreen texture on a window through the device's back end. Initialize checks the
 * window, buffer count, sample count and format, then attaches the window, creates buffer 0 and a
 * present source over it. GetBuffer hands that buffer out and Present blits it to the window. The
 * chain holds a device reference for its whole life and releases it last in the destructor.
 */
#include "platform/gpu/GpuSwapChain.h"

#include "platform/gpu/GpuBackEnd.h"
#include "platform/window/Window.h"

using R = GpuRefusal;

GpuSwapChain::GpuSwapChain(GpuDevice* pDevice, const GpuSwapChainDesc& desc) : m_pDevice(pDevice), m_Desc(desc)
{
    m_pDevice->AddRef();
    m_Token = GpuInternal::Token(*pDevice);
}

GpuSwapChain::~GpuSwapChain()
{
    // The buffer and the window go first, while the device, referenced until the last line, still
    // holds the back end.
    GpuSafeRelease(m_pBuffer);
    if (BackEndAlive())
        GpuInternal::BackEnd(*m_pDevice).DetachWindow(m_PresentSource);
    m_pDevice->Release();
}

HRESULT GpuSwapChain::Initialize()
{
    GpuRefusalLog& refusals = GpuInternal::Refusals(*this);
    if (!Window::IsWindow(m_Desc.OutputWindow))
        return refusals.Refuse(R::SwapChainWindow, DXGI_ERROR_INVALID_CALL);
    if (m_Desc.BufferCount == 0 || m_Desc.SampleDesc.Count != 1)
        return refusals.Refuse(R::SwapChainDesc, DXGI_ERROR_INVALID_CALL);
    const GpuFormat format = m_Desc.BufferDesc.Format;
    if (format != GpuFormat::R8G8B8A8_UNORM && format != GpuFormat::R8G8B8A8_UNORM_SRGB &&
        format != GpuFormat::B8G8R8A8_UNORM)
        return refusals.Refuse(R::SwapChainFormat, DXGI_ERROR_INVALID_CALL);
    // A zero in either dimension replaces both with the window's client size, written straight
    // into the unsigned fields through int32 pointers.
    if (m_Desc.BufferDesc.Width == 0 || m_Desc.BufferDesc.Height == 0)
        m_Desc.OutputWindow->GetClientSize(reinterpret_cast<std::int32_t*>(&m_Desc.BufferDesc.Width),
                                           reinterpret_cast<std::int32_t*>(&m_Desc.BufferDesc.Height));
    GpuBackEnd& backEnd = GpuInternal::BackEnd(*m_pDevice);
    if (const HRESULT hr = backEnd.AttachWindow(m_Desc.OutputWindow->SdlWindow()); FAILED(hr))
        return hr;
    GpuTexture2DDesc desc;
    desc.Width = m_Desc.BufferDesc.Width;
    desc.Height = m_Desc.BufferDesc.Height;
    desc.Format = format;
    // Render target always, and shader resource too when the usage asks for shader input: usage
    // 0x30 (0x10 | 0x20) gives bind flags 0x28.
    desc.BindFlags =
        GPU_BIND_RENDER_TARGET | ((m_Desc.BufferUsage & GPU_USAGE_SHADER_INPUT) ? GPU_BIND_SHADER_RESOURCE : 0);
    HRESULT hr = GpuInternal::CreatePresentBuffer(*m_pDevice, desc, &m_pBuffer);
    if (FAILED(hr))
        return hr;
    m_PresentSource = backEnd.CreatePresentSource(*m_pBuffer);
    return S_OK;
}

HRESULT GpuSwapChain::GetBuffer(std::uint32_t index, GpuTexture2D** ppTexture)
{
    if (!ppTexture)
        return GpuInternal::Refusals(*this).Refuse(R::NullOutPointer);
    *ppTexture = nullptr;
    if (index != 0 || !m_pBuffer)
        return GpuInternal::Refusals(*this).Refuse(R::SwapChainBuffer, DXGI_ERROR_INVALID_CALL);
    m_pBuffer->AddRef();
    *ppTexture = m_pBuffer;
    return S_OK;
}

// Sync interval and flags are ignored; the window is checked again because it may have closed
// since Initialize.
HRESULT GpuSwapChain::Present(std::uint32_t, std::uint32_t)
{
    if (!Window::IsWindow(m_Desc.OutputWindow))
        return GpuInternal::Refusals(*this).Refuse(R::SwapChainWindow, DXGI_ERROR_INVALID_CALL);
    GpuInternal::BackEnd(*m_pDevice)
        .Present(m_Desc.OutputWindow->SdlWindow(), m_PresentSource, m_Desc.BufferDesc.Width, m_Desc.BufferDesc.Height);
    // The back end's Present changes GL state (scissor, sRGB, framebuffer bindings), so the
    // immediate context's cached bindings are invalidated; the reference GetImmediateContext adds
    // is dropped at once.
    GpuDeviceContext* pContext = nullptr;
    m_pDevice->GetImmediateContext(&pContext);
    GpuInternal::InvalidateBindings(pContext);
    pContext->Release();
    ++m_PresentCount;
    return S_OK;
}

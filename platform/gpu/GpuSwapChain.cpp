#include "platform/gpu/GpuSwapChain.h"

#include "platform/gpu/GpuDeviceContext.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

GpuSwapChain::GpuSwapChain(GpuDevice* pDevice, const GpuSwapChainDesc& desc) : m_pDevice(pDevice), m_Desc(desc) { m_pDevice->AddRef(); }

GpuSwapChain::~GpuSwapChain()
{
    GpuSafeRelease(m_pBuffer);
    if (m_pDevice->Token()->Alive)
    {
        if (m_GLReadFramebuffer)
            glDeleteFramebuffers(1, &m_GLReadFramebuffer);
        // The window may go before the device: keep the context on its own window.
        m_pDevice->SetCurrentWindow(m_pDevice->SdlHiddenWindow());
        m_pDevice->MakeCurrent();
    }
    m_pDevice->Release();
}

HRESULT GpuSwapChain::Initialize()
{
    if (!Window::IsWindow(m_Desc.OutputWindow) || m_Desc.BufferCount == 0 || m_Desc.SampleDesc.Count != 1)
        return DXGI_ERROR_INVALID_CALL;
    const GpuFormat format = m_Desc.BufferDesc.Format;
    if (format != GpuFormat::R8G8B8A8_UNORM && format != GpuFormat::R8G8B8A8_UNORM_SRGB && format != GpuFormat::B8G8R8A8_UNORM)
        return DXGI_ERROR_INVALID_CALL;
    if (m_Desc.BufferDesc.Width == 0 || m_Desc.BufferDesc.Height == 0)
        m_Desc.OutputWindow->GetClientSize(reinterpret_cast<std::int32_t*>(&m_Desc.BufferDesc.Width), reinterpret_cast<std::int32_t*>(&m_Desc.BufferDesc.Height));

    auto* pWindow = static_cast<SDL_Window*>(m_Desc.OutputWindow->SdlWindow());
    if (SDL_GL_MakeCurrent(pWindow, static_cast<SDL_GLContext>(m_pDevice->SdlGLContext())) != 0)
        return DXGI_ERROR_INVALID_CALL;
    m_pDevice->SetCurrentWindow(pWindow);
    SDL_GL_SetSwapInterval(0);

    GpuTexture2DDesc desc;
    desc.Width = m_Desc.BufferDesc.Width;
    desc.Height = m_Desc.BufferDesc.Height;
    desc.Format = format;
    desc.BindFlags = GPU_BIND_RENDER_TARGET | ((m_Desc.BufferUsage & GPU_USAGE_SHADER_INPUT) ? GPU_BIND_SHADER_RESOURCE : 0);
    HRESULT hr = m_pDevice->CreateTexture2D(&desc, nullptr, &m_pBuffer);
    if (FAILED(hr))
        return hr;
    glCreateFramebuffers(1, &m_GLReadFramebuffer);
    glNamedFramebufferTexture(m_GLReadFramebuffer, GL_COLOR_ATTACHMENT0, m_pBuffer->GLName(), 0);
    glNamedFramebufferReadBuffer(m_GLReadFramebuffer, GL_COLOR_ATTACHMENT0);
    return S_OK;
}

HRESULT GpuSwapChain::GetBuffer(std::uint32_t index, GpuTexture2D** ppTexture)
{
    if (!ppTexture)
        return E_INVALIDARG;
    *ppTexture = nullptr;
    if (index != 0 || !m_pBuffer)
        return DXGI_ERROR_INVALID_CALL;
    m_pBuffer->AddRef();
    *ppTexture = m_pBuffer;
    return S_OK;
}

HRESULT GpuSwapChain::Present(std::uint32_t, std::uint32_t)
{
    if (!Window::IsWindow(m_Desc.OutputWindow))
        return DXGI_ERROR_INVALID_CALL;
    auto* pWindow = static_cast<SDL_Window*>(m_Desc.OutputWindow->SdlWindow());
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(pWindow, &width, &height);
    const auto w = static_cast<GLint>(m_Desc.BufferDesc.Width);
    const auto h = static_cast<GLint>(m_Desc.BufferDesc.Height);
    // Row 0 of our buffer is the top; the window's row 0 is the bottom.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glBlitNamedFramebuffer(m_GLReadFramebuffer, 0, 0, 0, w, h, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                           (width == w && height == h) ? GL_NEAREST : GL_LINEAR);
    glEnable(GL_FRAMEBUFFER_SRGB);
    SDL_GL_SwapWindow(pWindow);
    // SDL's offscreen driver neither blocks nor flushes on swap: pace it here.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "offscreen") == 0)
        glFinish();
    GpuDeviceContext* pContext = nullptr;
    m_pDevice->GetImmediateContext(&pContext);
    pContext->InvalidateGLState();
    pContext->Release();
    ++m_PresentCount;
    return S_OK;
}

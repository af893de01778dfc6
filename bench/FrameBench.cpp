// An empty frame (clear colour + depth, Present) at 1280x720 through the GPU
// layer, against the same work issued straight to GL.
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuFactory.h"
#include "platform/gpu/GpuInternal.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace
{
LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProcW(hwnd, message, wParam, lParam); }

struct Frame
{
    HWND Hwnd = nullptr;
    GpuDevice* pDevice = nullptr;
    GpuDeviceContext* pContext = nullptr;
    GpuFactory* pFactory = nullptr;
    GpuSwapChain* pSwapChain = nullptr;
    GpuTexture2D* pBuffer = nullptr;
    GpuRenderTargetView* pView = nullptr;
    GpuTexture2D* pDepth = nullptr;
    GpuDepthStencilView* pDepthView = nullptr;

    Frame()
    {
        WindowCreateDesc window;
        window.Title = L"Frame bench";
        window.Width = 1280;
        window.Height = 720;
        window.Procedure = &Procedure;
        Hwnd = Window::Create(window);
        GpuCreateDevice(nullptr, &pDevice, nullptr, &pContext);
        GpuCreateFactory(&pFactory);
        GpuSwapChainDesc desc;
        desc.BufferDesc.Width = 1280;
        desc.BufferDesc.Height = 720;
        desc.BufferDesc.Format = GpuFormat::R8G8B8A8_UNORM;
        desc.BufferUsage = GPU_USAGE_RENDER_TARGET_OUTPUT | GPU_USAGE_SHADER_INPUT;
        desc.OutputWindow = Hwnd;
        pFactory->CreateSwapChain(pDevice, &desc, &pSwapChain);
        pSwapChain->GetBuffer(0, &pBuffer);
        pDevice->CreateRenderTargetView(pBuffer, nullptr, &pView);
        GpuTexture2DDesc depth;
        depth.Width = 1280;
        depth.Height = 720;
        depth.Format = GpuFormat::R32_TYPELESS;
        depth.BindFlags = GPU_BIND_DEPTH_STENCIL;
        pDevice->CreateTexture2D(&depth, nullptr, &pDepth);
        GpuDepthStencilViewDesc dsv;
        dsv.Format = GpuFormat::D32_FLOAT;
        pDevice->CreateDepthStencilView(pDepth, &dsv, &pDepthView);
        pContext->OMSetRenderTargets(1, &pView, pDepthView);
    }
    ~Frame()
    {
        GpuSafeRelease(pDepthView);
        GpuSafeRelease(pDepth);
        GpuSafeRelease(pView);
        GpuSafeRelease(pBuffer);
        GpuSafeRelease(pSwapChain);
        GpuSafeRelease(pFactory);
        GpuSafeRelease(pContext);
        GpuSafeRelease(pDevice);
        Window::Destroy(Hwnd);
    }
};

const float kClear[4] = {0.392157f, 0.584314f, 0.929412f, 1.0f};

void EmptyFrame(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state)
    {
        frame.pContext->ClearRenderTargetView(frame.pView, kClear);
        frame.pContext->ClearDepthStencilView(frame.pDepthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
        frame.pSwapChain->Present(0, 0);
    }
    glFinish();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void EmptyFrameRawGL(benchmark::State& state)
{
    Frame frame;
    GLuint fbo = 0;
    glCreateFramebuffers(1, &fbo);
    glNamedFramebufferTexture(fbo, GL_COLOR_ATTACHMENT0, GpuInternal::NativeOf(frame.pBuffer), 0);
    glNamedFramebufferTexture(fbo, GL_DEPTH_ATTACHMENT, GpuInternal::NativeOf(frame.pDepth), 0);
    auto* pWindow = static_cast<SDL_Window*>(frame.Hwnd->SdlWindow());
    for (auto _ : state)
    {
        const float depth = 1.0f;
        glClearNamedFramebufferfv(fbo, GL_COLOR, 0, kClear);
        glClearNamedFramebufferfv(fbo, GL_DEPTH, 0, &depth);
        glBlitNamedFramebuffer(fbo, 0, 0, 0, 1280, 720, 0, 720, 1280, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(pWindow);
    }
    glFinish();
    glDeleteFramebuffers(1, &fbo);
}
BENCHMARK(EmptyFrameRawGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

int main(int argc, char** argv)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

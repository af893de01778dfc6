#pragma once
#include "engine/core/AppSettings.h"
#include "engine/graphics/RenderTargetHost.h"
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuTypes.h"
#include "platform/window/WindowTypes.h"

class GpuDevice;
class GpuDeviceContext;
class GpuFactory;
class GpuSwapChain;
class RenderTarget;

// The application base: start-up in a fixed order, the message loop with one
// frame per pass, the window procedure, and shutdown in a fixed order when
// the object is deleted. A game derives from it and adds its scenes in
// Initialize.
class TarnwickGame : public RenderTargetHost
{
public:
    TarnwickGame() = default;
    virtual ~TarnwickGame();
    TarnwickGame(const TarnwickGame&) = delete;
    TarnwickGame& operator=(const TarnwickGame&) = delete;

    // Start-up, then frames until WM_QUIT; 0 after the loop, or the failing
    // step's result.
    HRESULT Run(HINSTANCE hInstance);
    void GameLoop();
    // Null stands for the default (back-buffer) target.
    void SetRenderTarget(RenderTarget* pTarget);
    bool MakeRenderTargetCurrent(RenderTarget* pTarget) override;
    // kind 0: window active; kind 1: input enabled.
    void StateChanged(int kind, bool value);
    // Full screen at the desktop's size, or back to the window.
    void ToggleFullscreen();
    static LRESULT WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    bool IsActive() const { return m_IsActive; }
    HWND GetWindowHandle() const { return m_WindowHandle; }
    GpuDevice* GetDevice() const { return m_pDevice; }
    GpuDeviceContext* GetDeviceContext() const { return m_pDeviceContext; }
    GpuSwapChain* GetSwapChain() const { return m_pSwapChain; }
    RenderTarget* GetRenderTarget() const { return m_pCurrentRenderTarget; }
    RenderTarget* GetDefaultRenderTarget() const { return m_pDefaultRenderTarget; }
    // The default target's offscreen twin (its size and formats, the colour
    // readable), made on first use: a scene whose post effects follow draws
    // into it, so that the chain's last effect can draw straight onto the
    // back buffer instead of being copied there. Null when it cannot be made.
    RenderTarget* GetSceneImage();
    // The frame's clear of the current target: colour and depth.
    void ClearRenderTarget();
    const GpuViewport& GetViewport() const { return m_Viewport; }

    // Window placement: centred on the desktop rectangle, halves truncated.
    static POINT CenterOnDesktop(const RECT& desktop, int outerWidth, int outerHeight);

    // Tests: while one lives, this runs where an unsupported device ends the
    // process (null: the real exit); the one it replaced comes back after.
    using ExitFunction = void (*)(int);
    class ExitFunctionOverride
    {
    public:
        explicit ExitFunctionOverride(ExitFunction exitFunction);
        ~ExitFunctionOverride();
        ExitFunctionOverride(const ExitFunctionOverride&) = delete;
        ExitFunctionOverride& operator=(const ExitFunctionOverride&) = delete;

    private:
        ExitFunction m_Previous;
    };
    // Hosts and tests: Run's loop ends after this many frames whatever the
    // game does (0, the default: only WM_QUIT ends it), so a scripted run is
    // bounded even when its script never loaded.
    static void SetFrameLimit(int frames) { m_FrameLimit = frames; }
    // Frames the last Run ran.
    int GetFrameCount() const { return m_FrameCount; }

protected:
    virtual void OnGamePreparing(AppSettings& settings) {}
    // 0: handled; anything else: default handling.
    virtual LRESULT WindowProcedureHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) { return -1; }
    virtual void Initialize() = 0;

private:
    HRESULT InitializeAdapterAndOutput();
    HRESULT InitializeWindow();
    HRESULT InitializeDirectX();
    HRESULT InitializePhysX();
    HRESULT InitializeGame();

    bool m_IsActive = true;
    HINSTANCE m_Instance = nullptr;
    HWND m_WindowHandle = nullptr;
    GpuDevice* m_pDevice = nullptr;
    GpuDeviceContext* m_pDeviceContext = nullptr;
    GpuSwapChain* m_pSwapChain = nullptr;
    GpuFactory* m_pDxgiFactory = nullptr;
    RenderTarget* m_pDefaultRenderTarget = nullptr;
    RenderTarget* m_pCurrentRenderTarget = nullptr;
    RenderTarget* m_pSceneImage = nullptr;
    bool m_SceneImageFailed = false;
    GpuViewport m_Viewport{0, 0, 0, 0, 0, 0};

    int m_FrameCount = 0;
    // How long a frame of a hidden or minimised window waits for messages.
    static constexpr std::uint32_t InactiveFrameMilliseconds = 100;

    static ExitFunction m_ExitFunction;
    static inline int m_FrameLimit = 0;
};

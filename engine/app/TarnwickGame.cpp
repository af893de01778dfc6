#include "engine/app/TarnwickGame.h"

#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/content/ContentManager.h"
#include "engine/core/InputManager.h"
#include "engine/core/Logger.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextRenderer.h"
#include "engine/physics/PhysxManager.h"
#include "engine/sound/SoundManager.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuFactory.h"
#include "platform/gpu/GpuTexture2D.h"
#include "platform/input/InputState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/strings/WideString.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void ExitProcessNow(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

// The step's code alone reads as a generic error; the platform knows why a
// display, window or GL context was refused, and that goes first.
bool StartupStepFailed(HRESULT hr, const wchar_t* origin)
{
    if (FAILED(hr) && !VideoFailureReason().empty())
        Logger::LogWarning(std::wstring(origin) + L"> " + FromUtf8(VideoFailureReason()));
    return Logger::LogHResult(hr, origin);
}
}

TarnwickGame::ExitFunction TarnwickGame::m_ExitFunction = &ExitProcessNow;

TarnwickGame::ExitFunctionOverride::ExitFunctionOverride(ExitFunction exitFunction) : m_Previous(m_ExitFunction)
{
    m_ExitFunction = exitFunction ? exitFunction : &ExitProcessNow;
}

TarnwickGame::ExitFunctionOverride::~ExitFunctionOverride() { m_ExitFunction = m_Previous; }

POINT TarnwickGame::CenterOnDesktop(const RECT& desktop, int outerWidth, int outerHeight)
{
    return {desktop.left + (desktop.right - desktop.left) / 2 - outerWidth / 2,
            desktop.top + (desktop.bottom - desktop.top) / 2 - outerHeight / 2};
}

TarnwickGame::~TarnwickGame()
{
    // Only what exists is released: a failed start-up leaves partial state.
    GpuSafeRelease(AppSettings::Adapter);
    GpuSafeRelease(AppSettings::Output);

    ContentManager::Release();
    DebugRenderer::Release();
    SpriteRenderer::DestroyInstance();
    TextRenderer::DestroyInstance();

    SceneManager::Release();

    PhysxManager::DestroyInstance();
    SoundManager::DestroyInstance();
    SoundManager::ReleaseEarlyDevice();

    Logger::Release();

    delete m_pSceneImage;
    m_pSceneImage = nullptr;
    delete m_pDefaultRenderTarget;
    m_pDefaultRenderTarget = nullptr;
    m_pCurrentRenderTarget = nullptr;
    GpuSafeRelease(m_pDxgiFactory);
    GpuSafeRelease(m_pSwapChain);
    if (m_pDeviceContext)
    {
        m_pDeviceContext->ClearState();
        m_pDeviceContext->Flush();
        GpuSafeRelease(m_pDeviceContext);
    }
    GpuSafeRelease(m_pDevice);

    // The window outlives the frame after a close request; it goes last.
    if (m_WindowHandle)
    {
        if (AppSettings::WindowHandle == m_WindowHandle)
            AppSettings::WindowHandle = nullptr;
        InputSetWindow(nullptr);
        Window::Destroy(m_WindowHandle);
        m_WindowHandle = nullptr;
    }
}

HRESULT TarnwickGame::Run(HINSTANCE hInstance)
{
    m_Instance = hInstance;
    AppSettings settings;
    OnGamePreparing(settings);
    // The audio device opens and the driver loads while the display, the
    // window and the GL context are made. The device first: the dynamic
    // loader serves one load at a time, a thread's start included, and the
    // driver's load holds it for most of 100 ms.
    SoundManager::OpenDeviceEarly();
    GpuPrepareDriver();
    // Every way out of Run, a failed start-up included, waits for the
    // driver's load: the process may exit right after. Sounds the level
    // makes are decoded once its first frame is shown (or Run ends), so the
    // decoding takes no core from the start-up.
    struct StartupScope
    {
        StartupScope() { SoundManager::HoldLoads(true); }
        ~StartupScope()
        {
            SoundManager::HoldLoads(false);
            GpuFinishDriverPreparation();
        }
    } startupScope;

    VideoNoteFailure({});
    HRESULT hr = InitializeAdapterAndOutput();
    if (StartupStepFailed(hr, L"TarnwickGame::InitializeAdapterAndOutput"))
        return hr;
    hr = InitializeWindow();
    if (StartupStepFailed(hr, L"TarnwickGame::InitializeWindow"))
        return hr;
    hr = InitializeDirectX();
    if (StartupStepFailed(hr, L"TarnwickGame::InitializeDirectX"))
        return hr;
    hr = InitializePhysX();
    if (Logger::LogHResult(hr, L"TarnwickGame::InitializePhysX"))
        return hr;
    hr = InitializeGame();
    if (Logger::LogHResult(hr, L"TarnwickGame::InitializeGame"))
        return hr;

    // Frames run back to back; the frame after WM_QUIT still runs.
    MSG msg;
    m_FrameCount = 0;
    while (msg.message != WM_QUIT)
    {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (msg.message == WM_QUIT)
                break;
        }
        GameLoop();
        if (++m_FrameCount == m_FrameLimit)
            break;
        // Hidden or minimised, nothing is drawn and the level stands still:
        // the frames wait for the window system instead of running flat out.
        if (!m_IsActive && msg.message != WM_QUIT)
            WaitMessageTimeout(InactiveFrameMilliseconds);
    }
    // The frame after WM_QUIT may ask to quit again (a script that quits
    // every frame past its time): that request belongs to this run, so a
    // game started next in the process must not inherit it and stop at once.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
    {
    }
    return S_OK;
}

HRESULT TarnwickGame::InitializeAdapterAndOutput()
{
    HRESULT hr = GpuCreateFactory(&m_pDxgiFactory);
    if (FAILED(hr))
        return hr;
    if (!AppSettings::Adapter)
    {
        hr = m_pDxgiFactory->EnumAdapters(0, &AppSettings::Adapter);
        if (FAILED(hr))
            return hr;
    }
    if (!AppSettings::Output)
    {
        // Our adapter hands out the output interface itself.
        hr = AppSettings::Adapter->EnumOutputs(0, &AppSettings::Output);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT TarnwickGame::InitializeWindow()
{
    GpuOutputDesc outputDesc;
    HRESULT hr = AppSettings::Output->GetDesc(&outputDesc);
    if (FAILED(hr))
        return hr;
    // The window has exactly the client size asked for: no frame is added.
    RECT rect{0, 0, AppSettings::WindowWidth > 0 ? AppSettings::WindowWidth : AppSettings::Width,
              AppSettings::WindowHeight > 0 ? AppSettings::WindowHeight : AppSettings::Height};
    AdjustWindowRect(&rect, 0, false);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const GpuRect& desktop = outputDesc.DesktopCoordinates;
    const POINT position = CenterOnDesktop({desktop.left, desktop.top, desktop.right, desktop.bottom}, width, height);

    WindowCreateDesc desc;
    desc.ClassName = L"TarnwickWindowClass";
    desc.Title = AppSettings::WindowTitle;
    desc.X = position.x;
    desc.Y = position.y;
    desc.Width = width;
    desc.Height = height;
    desc.Procedure = &TarnwickGame::WindowProcedure;
    desc.CreateParam = this;
    desc.Instance = m_Instance;
    desc.Hidden = true;
    // The back buffer keeps the settings' size; Present scales it into
    // whatever size the window is given.
    desc.Resizable = true;
    HWND hwnd = Window::Create(desc);
    if (!hwnd)
    {
        // A failure must never read as success, even with no error code set.
        hr = HResultFromWin32(GetLastError());
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_WindowHandle = hwnd;
    AppSettings::WindowHandle = hwnd;
    // Recentring the captured mouse moves the real pointer in this window.
    InputSetWindow(static_cast<SDL_Window*>(hwnd->SdlWindow()));
    hwnd->Show();
    return S_OK;
}

HRESULT TarnwickGame::InitializeDirectX()
{
    GpuFeatureLevel featureLevel = GpuFeatureLevel::Level_9_1;
    HRESULT hr = GpuCreateDevice(AppSettings::Adapter, &m_pDevice, &featureLevel, &m_pDeviceContext);
    if (FAILED(hr))
        return hr;
    if (featureLevel < GpuFeatureLevel::Level_10_0)
    {
        Logger::LogHResult(-1, L"Feature level 10.0+ not supported on this device!");
        m_ExitFunction(-1);
        return -1; // only reached when a test replaced the exit
    }
    if (featureLevel < GpuFeatureLevel::Level_11_0)
        Logger::LogWarning(L"Feature level 10.1, some DirectX11 specific features won't be available on this device!");

    GpuSwapChainDesc swapDesc;
    swapDesc.BufferDesc.Width = static_cast<std::uint32_t>(AppSettings::Width);
    swapDesc.BufferDesc.Height = static_cast<std::uint32_t>(AppSettings::Height);
    swapDesc.BufferDesc.Format = GpuFormat::R8G8B8A8_UNORM;
    swapDesc.SampleDesc = {1, 0};
    swapDesc.BufferUsage = GPU_USAGE_RENDER_TARGET_OUTPUT | GPU_USAGE_SHADER_INPUT;
    swapDesc.BufferCount = 1;
    swapDesc.OutputWindow = m_WindowHandle;
    swapDesc.Windowed = true;
    swapDesc.SwapEffect = GpuSwapEffect::Discard;
    swapDesc.Flags = 0;
    hr = m_pDxgiFactory->CreateSwapChain(m_pDevice, &swapDesc, &m_pSwapChain);
    if (FAILED(hr))
        return hr;

    GpuTexture2D* pBackBuffer = nullptr;
    hr = m_pSwapChain->GetBuffer(0, &pBackBuffer);
    if (FAILED(hr))
        return hr;
    RenderTargetDesc targetDesc;
    targetDesc.Width = -1;
    targetDesc.Height = -1;
    targetDesc.EnableDepthBuffer = true;
    targetDesc.EnableDepthSRV = false;
    targetDesc.EnableColorBuffer = true;
    targetDesc.EnableColorSRV = false;
    targetDesc.GenerateMipMaps = false;
    targetDesc.DepthFormat = GpuFormat::D32_FLOAT;
    targetDesc.ColorFormat = GpuFormat::R8G8B8A8_UNORM;
    targetDesc.ColorBuffer = pBackBuffer;
    m_pDefaultRenderTarget = new RenderTarget(m_pDevice);
    hr = m_pDefaultRenderTarget->Create(targetDesc);
    pBackBuffer->Release(); // the target holds its own reference
    if (FAILED(hr))
        return hr;

    SetRenderTarget(m_pDefaultRenderTarget);
    Logger::LogFixMe(L"Viewport ownership, tarnwickgame");
    m_Viewport = {0, 0, static_cast<float>(AppSettings::Width), static_cast<float>(AppSettings::Height), 0.0f, 1.0f};
    m_pDeviceContext->RSSetViewports(1, &m_Viewport);
    return S_OK;
}

HRESULT TarnwickGame::InitializePhysX()
{
    // Failures inside are logged there; the step always succeeds.
    PhysxManager::GetInstance()->Init();
    return S_OK;
}

HRESULT TarnwickGame::InitializeGame()
{
    ContentManager::Initialize(m_pDevice);
    DebugRenderer::Initialize(m_pDevice);
    SpriteRenderer::GetInstance()->Initialize(m_pDevice);
    TextRenderer::GetInstance()->Initialize(m_pDevice);
    SoundManager::GetInstance();
    SceneManager::GetInstance()->Initialize(this, m_pDevice, m_pDeviceContext);
    Initialize();
    return S_OK;
}

void TarnwickGame::SetRenderTarget(RenderTarget* pTarget)
{
    if (!pTarget)
        pTarget = m_pDefaultRenderTarget;
    if (!pTarget || !m_pDeviceContext)
        return;
    GpuRenderTargetView* pView = pTarget->GetRenderTargetView();
    m_pDeviceContext->OMSetRenderTargets(1, &pView, pTarget->GetDepthStencilView());
    m_pCurrentRenderTarget = pTarget;
}

bool TarnwickGame::MakeRenderTargetCurrent(RenderTarget* pTarget)
{
    if (!m_pDeviceContext)
        return false;
    SetRenderTarget(pTarget);
    return true;
}

RenderTarget* TarnwickGame::GetSceneImage()
{
    if (m_pSceneImage || m_SceneImageFailed || !m_pDefaultRenderTarget || !m_pDevice)
        return m_pSceneImage;
    const GpuTexture2D* pBack = m_pDefaultRenderTarget->GetColorTexture();
    RenderTargetDesc desc;
    desc.Width = pBack ? static_cast<int>(pBack->Desc().Width) : AppSettings::Width;
    desc.Height = pBack ? static_cast<int>(pBack->Desc().Height) : AppSettings::Height;
    desc.EnableDepthBuffer = m_pDefaultRenderTarget->GetDepthStencilView() != nullptr;
    desc.EnableColorSRV = true;
    desc.ColorFormat = pBack ? pBack->Desc().Format : GpuFormat::R8G8B8A8_UNORM;
    desc.DepthFormat = m_pDefaultRenderTarget->GetDesc().DepthFormat;
    m_pSceneImage = new RenderTarget(m_pDevice);
    if (FAILED(m_pSceneImage->Create(desc)) || !m_pSceneImage->GetRenderTargetView())
    {
        // Tried once: the chain then starts from the back buffer as before.
        Logger::LogWarning(L"TarnwickGame::GetSceneImage() > the scene image could not be made");
        delete m_pSceneImage;
        m_pSceneImage = nullptr;
        m_SceneImageFailed = true;
    }
    return m_pSceneImage;
}

void TarnwickGame::ClearRenderTarget()
{
    if (!m_pCurrentRenderTarget || !m_pDeviceContext)
        return;
    const float clearColor[4] = {0.392157f, 0.584314f, 0.929412f, 1.0f};
    if (GpuRenderTargetView* pView = m_pCurrentRenderTarget->GetRenderTargetView())
        m_pDeviceContext->ClearRenderTargetView(pView, clearColor);
    if (GpuDepthStencilView* pView = m_pCurrentRenderTarget->GetDepthStencilView())
        m_pDeviceContext->ClearDepthStencilView(pView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
}

void TarnwickGame::GameLoop()
{
    // Nobody sees a hidden or minimised window: the frame updates only.
    const bool draw = m_IsActive;
    if (draw)
        ClearRenderTarget();
    SceneManager* pSceneManager = SceneManager::GetInstance();
    pSceneManager->SwitchPendingScene();
    if (GameScene* pScene = pSceneManager->GetActiveScene())
    {
        pScene->RootUpdate();
        if (draw)
            pScene->RootDraw();
    }
    if (m_pSwapChain && draw)
        m_pSwapChain->Present(0, 0);
    if (m_FrameCount == 0)
        SoundManager::HoldLoads(false);
}

void TarnwickGame::ToggleFullscreen()
{
    if (Window::IsWindow(m_WindowHandle))
        m_WindowHandle->SetFullscreen(!m_WindowHandle->IsFullscreen());
}

void TarnwickGame::StateChanged(int kind, bool value)
{
    if (kind == 1)
    {
        InputManager::SetEnabled(value);
        return;
    }
    if (kind != 0 || value == m_IsActive)
        return;
    m_IsActive = value;
    SceneManager::GetInstance()->WindowActivityChanged(value);
}

LRESULT TarnwickGame::WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        const auto* pCreate = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LPARAM>(pCreate ? pCreate->lpCreateParams : nullptr));
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }
    auto* pGame = reinterpret_cast<TarnwickGame*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!pGame)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    switch (message)
    {
    case WM_DESTROY:
        // The player sees the game close now; the teardown follows unseen.
        if (Window::IsWindow(hWnd))
            hWnd->Hide();
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // Any size that is not minimised is active again: a window maximised
        // before it was minimised comes back with SIZE_MAXIMIZED.
        if (wParam == SIZE_MINIMIZED)
            pGame->StateChanged(0, false);
        else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)
            pGame->StateChanged(0, true);
        return 0;
    case WM_SHOWWINDOW:
        // Hidden counts as minimised: nothing is seen, the level stands still.
        pGame->StateChanged(0, wParam != 0);
        break;
    case WM_KEYDOWN:
        // Full screen and back with Alt+Enter or F11, as desktop games do; the
        // key still reaches the game.
        if ((wParam == VK_F11 || (wParam == VK_RETURN && (lParam & KEY_LPARAM_ALT_DOWN))) &&
            !(lParam & KEY_LPARAM_PREVIOUS_DOWN))
            pGame->ToggleFullscreen();
        break;
    case WM_ACTIVATE: InputManager::SetEnabled(wParam == WA_ACTIVE || wParam == WA_CLICKACTIVE); return 0;
    case WM_SETFOCUS:
        if (reinterpret_cast<HWND>(wParam) == pGame->m_WindowHandle)
        {
            InputManager::SetEnabled(true);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (reinterpret_cast<HWND>(wParam) == pGame->m_WindowHandle)
        {
            InputManager::SetEnabled(false);
            return 0;
        }
        break;
    case WM_ENTERSIZEMOVE:
        pGame->StateChanged(0, false);
        InputManager::SetEnabled(false);
        break;
    case WM_EXITSIZEMOVE:
        pGame->StateChanged(0, true);
        InputManager::SetEnabled(true);
        break;
    default: break;
    }
    if (pGame->m_IsActive && pGame->WindowProcedureHook(hWnd, message, wParam, lParam) == 0)
        return 0;
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

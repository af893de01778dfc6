/*
 * Puts SDL windows behind a window-procedure interface and counts references to SDL's video
 * subsystem. Every live Window sits in one list, which Destroy, FromSdlId, First and IsWindow
 * search. Create acquires video, makes a hidden GL window, registers it, sends WM_CREATE and only
 * then shows it; the destructor destroys the SDL window and releases video. Failure text is kept
 * in a process-wide string for the start-up error, and a test hook makes the next Create fail with
 * a chosen last-error code.
 */
#include "platform/window/Window.h"

#include "platform/errors/HResult.h"
#include "platform/strings/WideString.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowSystem.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
std::vector<Window*>& Windows()
{
    // Owning raw pointers: an entry is deleted only by Destroy, after it has been taken out of the
    // list.
    static std::vector<Window*> windows;
    return windows;
}
std::optional<std::uint32_t> g_InjectedFailure;
// Acquires not yet released; once it reaches 0, VideoRelease does nothing.
int g_VideoUsers = 0;
std::string g_VideoFailure;
bool g_VisibleOnly = false;

// With no display (or none that answers) SDL falls back to drivers that show
// nothing (offscreen, dummy): a game would then run where nobody can see or
// stop it. Only a driver named in SDL_VIDEODRIVER may be one of those.
bool IsInvisibleFallback()
{
    const char* pChosen = SDL_GetCurrentVideoDriver();
    // When the check is off, or SDL_VIDEODRIVER names a driver, any driver is accepted.
    if (!g_VisibleOnly || !pChosen || SDL_getenv("SDL_VIDEODRIVER"))
        return false;
    return std::strcmp(pChosen, "offscreen") == 0 || std::strcmp(pChosen, "dummy") == 0;
}
}

void VideoRequireVisibleDisplay(bool visibleOnly) { g_VisibleOnly = visibleOnly; }

void VideoNoteFailure(const std::string& reason) { g_VideoFailure = reason; }

const std::string& VideoFailureReason() { return g_VideoFailure; }

bool VideoAcquire()
{
    // Each successful SDL_InitSubSystem adds an SDL reference, which the matching VideoRelease
    // removes.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        VideoNoteFailure(std::string("No display could be opened: ") + SDL_GetError());
        return false;
    }
    if (IsInvisibleFallback())
    {
        VideoNoteFailure(std::string("No display could be opened (only SDL's invisible \"") +
                         SDL_GetCurrentVideoDriver() +
                         "\" video driver is available; set SDL_VIDEODRIVER to use it on purpose)");
        // The reference taken just above is dropped, because a refused display counts no user.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The hints are set each time the count goes from 0 to 1, while the extra static reference is
    // taken only once per process.
    if (g_VideoUsers++ == 0)
    {
        // One reference for the life of the process: closing the display
        // would unload the GL driver, and reopening it costs each test a
        // connection to the X server.
        static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        (void)kept;
        // A close request is a window message here; only a signal quits.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    }
    return true;
}

void VideoRelease()
{
    if (g_VideoUsers == 0)
        return;
    --g_VideoUsers;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void VideoSetGLAttributes()
{
    // These take effect on windows and contexts created after the call, so Create sets them just
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool GetDisplayBounds(int displayIndex, RECT* pRect)
{
    // Video is held only for the query, so the call works before any window exists.
    if (!pRect || !VideoAcquire())
        return false;
    SDL_Rect bounds;
    const bool ok = SDL_GetDisplayBounds(displayIndex, &bounds) == 0;
    if (ok)
        *pRect = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    VideoRelease();
    return ok;
}

void WindowInjectCreateFailure(std::uint32_t lastError) { g_InjectedFailure = lastError; }

HWND Window::Create(const WindowCreateDesc& desc)
{
    // An injected failure is used once and then cleared.
    if (g_InjectedFailure)
    {
        SetLastError(*g_InjectedFailure);
        g_InjectedFailure.reset();
        return nullptr;
    }
    if (!desc.Procedure || desc.Width <= 0 || desc.Height <= 0)
    {
        SetLastError(87); // invalid parameter
        return nullptr;
    }
    if (!VideoAcquire())
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    VideoSetGLAttributes();
    // The window is created hidden so WM_CREATE runs before anything appears; Show follows only
    // when the desc does not ask for hidden.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (desc.Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* pSdlWindow =
        SDL_CreateWindow(ToUtf8(desc.Title).c_str(), desc.X, desc.Y, desc.Width, desc.Height, flags);
    if (!pSdlWindow)
    {
        VideoNoteFailure(std::string("The window could not be created: ") + SDL_GetError());
        VideoRelease();
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto* pWindow = new Window;
    pWindow->m_pSdlWindow = pSdlWindow;
    pWindow->m_SdlId = SDL_GetWindowID(pSdlWindow);
    pWindow->m_Procedure = desc.Procedure;
    pWindow->m_ClassName = desc.ClassName;
    // Registered before WM_CREATE, so the procedure can already find the window through IsWindow
    // or FromSdlId.
    Windows().push_back(pWindow);

    CREATESTRUCTW create;
    create.lpCreateParams = desc.CreateParam;
    create.hInstance = desc.Instance;
    create.x = desc.X;
    create.y = desc.Y;
    create.cx = desc.Width;
    create.cy = desc.Height;
    if (pWindow->Call(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1)
    {
        // Destroy removes and deletes the window, and its destructor destroys the SDL window and
        // releases the video acquired above.
        Destroy(pWindow);
        SetLastError(1406); // window creation was refused
        return nullptr;
    }
    if (!desc.Hidden)
        pWindow->Show();
    return pWindow;
}

void Window::Destroy(HWND hwnd)
{
    auto& windows = Windows();
    // A handle that is unknown or already destroyed is ignored, so a second Destroy does nothing.
    auto it = std::find(windows.begin(), windows.end(), hwnd);
    if (it == windows.end())
        return;
    windows.erase(it);
    delete hwnd;
}

HWND Window::FromSdlId(std::uint32_t windowId)
{
    for (Window* pWindow : Windows())
        if (pWindow->m_SdlId == windowId)
            return pWindow;
    return nullptr;
}

HWND Window::First() { return Windows().empty() ? nullptr : Windows().front(); }

bool Window::IsWindow(HWND hwnd)
{
    const auto& windows = Windows();
    return hwnd && std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

Window::~Window()
{
    // Set only after SDL_CreateWindow succeeded, so this release pairs with the acquire in Create.
    if (m_pSdlWindow)
    {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_pSdlWindow));
        VideoRelease();
    }
}

LRESULT Window::Call(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window without a procedure answers 0.
    return m_Procedure ? m_Procedure(this, message, wParam, lParam) : 0;
}

std::wstring Window::Title() const { return FromUtf8(SDL_GetWindowTitle(static_cast<SDL_Window*>(m_pSdlWindow))); }

void Window::SetTitle(const std::wstring& title)
{
    SDL_SetWindowTitle(static_cast<SDL_Window*>(m_pSdlWindow), ToUtf8(title).c_str());
}

void Window::Show() { SDL_ShowWindow(static_cast<SDL_Window*>(m_pSdlWindow)); }

void Window::Hide() { SDL_HideWindow(static_cast<SDL_Window*>(m_pSdlWindow)); }

bool Window::IsShown() const
{
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(m_pSdlWindow)) & SDL_WINDOW_SHOWN) != 0;
}

void Window::GetClientSize(std::int32_t* pWidth, std::int32_t* pHeight) const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(m_pSdlWindow), &w, &h);
    if (pWidth)
        *pWidth = w;
    if (pHeight)
        *pHeight = h;
}

void Window::GetPosition(std::int32_t* pX, std::int32_t* pY) const
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(static_cast<SDL_Window*>(m_pSdlWindow), &x, &y);
    if (pX)
        *pX = x;
    if (pY)
        *pY = y;
}

bool Window::IsMinimized() const
{
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(m_pSdlWindow)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::SetFullscreen(bool fullscreen)
{
    // Asking for the current state returns true and leaves the window alone.
    if (fullscreen == m_IsFullscreen)
        return true;
    auto* pWindow = static_cast<SDL_Window*>(m_pSdlWindow);
    if (fullscreen)
    {
        // A borderless window over the whole display, not SDL's full-screen
        // state: that one is only carried out by a window manager, and
        // without one SDL reports the display's size for a window that kept
        // its own.
        const int display = SDL_GetWindowDisplayIndex(pWindow);
        SDL_Rect bounds;
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
            return false;
        // The windowed place and size are saved before the window goes borderless, so leaving full
        // screen can restore them.
        SDL_GetWindowPosition(pWindow, &m_WindowedX, &m_WindowedY);
        SDL_GetWindowSize(pWindow, &m_WindowedWidth, &m_WindowedHeight);
        SDL_SetWindowBordered(pWindow, SDL_FALSE);
        SDL_SetWindowPosition(pWindow, bounds.x, bounds.y);
        SDL_SetWindowSize(pWindow, bounds.w, bounds.h);
    }
    else
    {
        SDL_SetWindowBordered(pWindow, SDL_TRUE);
        // This branch runs only after full screen was entered, so the saved values are always set.
        SDL_SetWindowSize(pWindow, m_WindowedWidth, m_WindowedHeight);
        SDL_SetWindowPosition(pWindow, m_WindowedX, m_WindowedY);
    }
    m_IsFullscreen = fullscreen;
    return true;
}

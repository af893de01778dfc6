#pragma once
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>

struct WindowCreateDesc
{
    std::wstring ClassName;
    std::wstring Title;
    // Outer position; the size is the client area (no frame is added).
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    WindowProcedureFunction Procedure = nullptr;
    void* CreateParam = nullptr; // CREATESTRUCTW::lpCreateParams of WM_CREATE
    HINSTANCE Instance = nullptr;
    bool Resizable = false;
    bool Hidden = false;
};

// A top-level SDL window with GL support, its window procedure and user data.
class Window final
{
public:
    // Sends WM_CREATE through the procedure before returning. Null on failure,
    // with GetLastError giving the reason (never 0 after a failure).
    static HWND Create(const WindowCreateDesc& desc);
    static void Destroy(HWND hwnd);
    // The window an SDL window id belongs to, or null.
    static HWND FromSdlId(std::uint32_t windowId);
    // The first live window, for events that name none.
    static HWND First();
    static bool IsWindow(HWND hwnd);

    LRESULT Call(UINT message, WPARAM wParam, LPARAM lParam);
    void SetUserData(LPARAM data) { m_UserData = data; }
    LPARAM GetUserData() const { return m_UserData; }
    const std::wstring& ClassName() const { return m_ClassName; }
    std::wstring Title() const;
    void SetTitle(const std::wstring& title);
    void Show();
    // Off the screen at once (the server has unmapped it on return); the
    // window and its GL surface live on.
    void Hide();
    bool IsShown() const;
    void GetClientSize(std::int32_t* pWidth, std::int32_t* pHeight) const;
    void GetPosition(std::int32_t* pX, std::int32_t* pY) const;
    bool IsMinimized() const;
    // Full screen over the display the window is on (no change of display
    // mode), or back to the place and size it had. False when the display
    // is not known.
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return m_IsFullscreen; }

    // Platform-internal: the SDL_Window*.
    void* SdlWindow() const { return m_pSdlWindow; }
    std::uint32_t SdlId() const { return m_SdlId; }

private:
    Window() = default;
    ~Window();

    void* m_pSdlWindow = nullptr;
    std::uint32_t m_SdlId = 0;
    WindowProcedureFunction m_Procedure = nullptr;
    LPARAM m_UserData = 0;
    std::wstring m_ClassName;
    bool m_IsFullscreen = false;
    int m_WindowedX = 0;
    int m_WindowedY = 0;
    int m_WindowedWidth = 0;
    int m_WindowedHeight = 0;
};

// The video subsystem, counted: each Acquire needs one Release.
bool VideoAcquire();
void VideoRelease();
// A game shown to a player needs a display: with this on, Acquire fails
// where SDL would fall back to a driver that shows nothing, unless
// SDL_VIDEODRIVER asks for it. Off by default: hosts that only render
// offscreen (tests, tools) may run without a display.
void VideoRequireVisibleDisplay(bool visibleOnly);
// Why the display, a window or a GL context could not be had, in words, for
// the start-up error; empty while nothing failed.
const std::string& VideoFailureReason();
void VideoNoteFailure(const std::string& reason);
// The GL attributes every GL window and context here is made with (4.5 core,
// RGBA8, no depth: rendering goes to offscreen targets).
void VideoSetGLAttributes();
// Desktop rectangle of a display.
bool GetDisplayBounds(int displayIndex, RECT* pRect);

// Tests: the next Create fails with this last-error code (0 included).
void WindowInjectCreateFailure(std::uint32_t lastError);

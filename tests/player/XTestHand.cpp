/*
 * Turns test input into real X events on the game window's own X connection by using the test
 * extension. The constructor leaves the object unready unless it finds an X11 window and the
 * extension. Each input method then sends one request and waits in Sync until the server has
 * handled it, so the events are queued before the next frame.
 */
#include "tests/player/XTestHand.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
Display* Dpy(void* pDisplay) { return static_cast<Display*>(pDisplay); }
}

XTestHand::XTestHand(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in before it answers.
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(info.info.x11.display, &event, &error, &major, &minor))
        return;
    m_pDisplay = info.info.x11.display;
    m_Window = info.info.x11.window;
}

void XTestHand::Sync() { XSync(Dpy(m_pDisplay), False); }

void XTestHand::MovePointerBy(int dx, int dy)
{
    XTestFakeRelativeMotionEvent(Dpy(m_pDisplay), dx, dy, CurrentTime);
    Sync();
}

void XTestHand::MovePointerTo(int x, int y)
{
    // Screen -1 means the pointer's current screen; x and y are root-window coordinates.
    XTestFakeMotionEvent(Dpy(m_pDisplay), -1, x, y, CurrentTime);
    Sync();
}

bool XTestHand::GetPointer(int& x, int& y) const
{
    ::Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned int mask = 0;
    return XQueryPointer(Dpy(m_pDisplay), DefaultRootWindow(Dpy(m_pDisplay)), &root, &child, &x, &y, &windowX, &windowY,
                         &mask) == True;
}

void XTestHand::Key(const char* keyName, bool down)
{
    // The key name becomes a keysym, then the keycode the server's keyboard map gives that keysym.
    const KeyCode code = XKeysymToKeycode(Dpy(m_pDisplay), XStringToKeysym(keyName));
    XTestFakeKeyEvent(Dpy(m_pDisplay), code, down ? True : False, CurrentTime);
    Sync();
}

void XTestHand::LeftButton(bool down)
{
    XTestFakeButtonEvent(Dpy(m_pDisplay), 1, down ? True : False, CurrentTime);
    Sync();
}

void XTestHand::Focus(bool onWindow)
{
    // As a window manager gives it; the window is mapped while the game runs.
    XSetInputFocus(Dpy(m_pDisplay), onWindow ? m_Window : None, RevertToNone, CurrentTime);
    Sync();
}

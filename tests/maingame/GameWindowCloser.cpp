/*
 * Finds the game's window among the root window's direct children and closes it by sending a
 * WM_PROTOCOLS client message that carries WM_DELETE_WINDOW. The game's window is the first child
 * that is viewable and whose WM name starts with "Tarnwick Engine". IsGameShown and Close both
 * find it through ShownGameWindow, which gives 0 when the display did not open or nothing matches.
 */
#include "tests/maingame/GameWindowCloser.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string>

namespace
{
// A window may go between the query and the look at it.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool IsShownGame(Display* pDisplay, Window window)
{
    XWindowAttributes attributes{};
    // Unmapped or iconified windows are not viewable, so they never count as shown.
    if (!XGetWindowAttributes(pDisplay, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XTextProperty name{};
    if (!XGetWMName(pDisplay, window, &name) || !name.value)
        return false;
    const bool game =
        std::string(reinterpret_cast<const char*>(name.value), name.nitems).starts_with("Tarnwick Engine");
    XFree(name.value);
    return game;
}
}

GameWindowCloser::GameWindowCloser() : m_pDisplay(XOpenDisplay(nullptr)) { XSetErrorHandler(&IgnoreErrors); }

GameWindowCloser::~GameWindowCloser()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

unsigned long GameWindowCloser::ShownGameWindow() const
{
    if (!m_pDisplay)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &pChildren, &count))
        return 0;
    Window found = 0;
    // The first match wins, which is the bottom-most in stacking order.
    for (unsigned int i = 0; i < count && !found; ++i)
        if (IsShownGame(m_pDisplay, pChildren[i]))
            found = pChildren[i];
    if (pChildren)
        XFree(pChildren);
    return found;
}

bool GameWindowCloser::IsGameShown() const { return ShownGameWindow() != 0; }

bool GameWindowCloser::Close()
{
    const Window window = ShownGameWindow();
    if (!window)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes only to the client that created the window. XSync
    // then flushes it and waits before Close returns.
    const bool sent = XSendEvent(m_pDisplay, window, False, NoEventMask, &event) != 0;
    XSync(m_pDisplay, False);
    return sent;
}

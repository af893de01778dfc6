/*
 * Opens the display DISPLAY names at construction and, when asked, walks the window tree from the
 * root looking for any window whose WM name is exactly "ERROR". The X error handler is set for the
 * whole process to ignore errors, so a window that vanishes mid-walk only fails its query.
 */
#include "tests/maingame/ErrorBoxLookout.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string>

namespace
{
// A window may go between the query and the look at it.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool ShowsBox(Display* pDisplay, Window window, int depth)
{
    XTextProperty name{};
    if (XGetWMName(pDisplay, window, &name) && name.value)
    {
        const bool box = std::string(reinterpret_cast<const char*>(name.value), name.nitems) == "ERROR";
        XFree(name.value);
        if (box)
            return true;
    }
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned int count = 0;
    // The root is depth 0. Names are read down to depth 4, but children are listed only at depth 3
    // or less.
    if (depth > 3 || !XQueryTree(pDisplay, window, &root, &parent, &pChildren, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = ShowsBox(pDisplay, pChildren[i], depth + 1);
    if (pChildren)
        XFree(pChildren);
    return found;
}
}

ErrorBoxLookout::ErrorBoxLookout() : m_pDisplay(XOpenDisplay(nullptr)) { XSetErrorHandler(&IgnoreErrors); }

ErrorBoxLookout::~ErrorBoxLookout()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
}

bool ErrorBoxLookout::IsBoxShown() const
{
    return m_pDisplay && ShowsBox(m_pDisplay, DefaultRootWindow(m_pDisplay), 0);
}

/*
 * Acts on the game's X window as a window manager would: unmapping hides it, mapping shows it, and
 * it can be moved and resized. Each change is followed by XSync, so the server has finished before
 * the call returns. Geometry and Read query the server. Read turns the window's on-screen pixels
 * into packed RGB using the image's own channel masks. The object stays unready when the SDL
 * window is not an X11 one.
 */
#include "tests/player/XWindowKeeper.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
Display* Dpy(void* pDisplay) { return static_cast<Display*>(pDisplay); }

// The byte a channel mask picks out of a pixel, scaled to 0..255.
std::uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask leaves the channel at 0; otherwise the loop below would never find a set bit.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    // With mask 0xFF0000 the shift is 16 and top is 255, so a byte of 128 stays 128. With a 5-bit
    // mask 0xF800, top is 31 and a full 31 becomes 255.
    const unsigned long top = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
}
}

XWindowKeeper::XWindowKeeper(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    m_pDisplay = info.info.x11.display;
    m_Window = info.info.x11.window;
}

void XWindowKeeper::Minimise()
{
    XUnmapWindow(Dpy(m_pDisplay), m_Window);
    XSync(Dpy(m_pDisplay), False);
}

void XWindowKeeper::Restore()
{
    XMapWindow(Dpy(m_pDisplay), m_Window);
    XSync(Dpy(m_pDisplay), False);
}

void XWindowKeeper::Resize(int width, int height)
{
    XResizeWindow(Dpy(m_pDisplay), m_Window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(Dpy(m_pDisplay), False);
}

void XWindowKeeper::Place(int x, int y, int width, int height)
{
    XMoveResizeWindow(Dpy(m_pDisplay), m_Window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(Dpy(m_pDisplay), False);
}

bool XWindowKeeper::Geometry(int& x, int& y, int& width, int& height) const
{
    ::Window root = 0, child = 0;
    int localX = 0, localY = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(Dpy(m_pDisplay), m_Window, &root, &localX, &localY, &w, &h, &border, &depth))
        return false;
    // XGetGeometry's position is relative to the parent; translating the window's origin into root
    // coordinates gives its place on the screen.
    if (!XTranslateCoordinates(Dpy(m_pDisplay), m_Window, root, 0, 0, &x, &y, &child))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool XWindowKeeper::Read(std::vector<std::uint8_t>& rgb, int& width, int& height) const
{
    int x = 0, y = 0;
    if (!Geometry(x, y, width, height))
        return false;
    // Waits until every earlier request, drawing included, has been handled, so the image shows
    // it.
    XSync(Dpy(m_pDisplay), False);
    XImage* pImage = XGetImage(Dpy(m_pDisplay), m_Window, 0, 0, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!pImage)
        return false;
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const unsigned long pixel = XGetPixel(pImage, column, row);
            // Row-major, 3 bytes a pixel, top row first.
            std::uint8_t* pOut = &rgb[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + column) * 3];
            pOut[0] = Channel(pixel, pImage->red_mask);
            pOut[1] = Channel(pixel, pImage->green_mask);
            pOut[2] = Channel(pixel, pImage->blue_mask);
        }
    XDestroyImage(pImage);
    return true;
}

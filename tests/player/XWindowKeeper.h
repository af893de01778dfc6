#pragma once
#include <cstdint>
#include <vector>

struct SDL_Window;

// What a window manager does to the game's window (there is none on the
// test's own X server): minimise it (unmapped, as a window manager hides an
// iconified window), bring it back, give it a size; and what the screen
// shows of it. Every call returns once the server has done it.
class XWindowKeeper
{
public:
    explicit XWindowKeeper(SDL_Window* pWindow);
    bool IsReady() const { return m_pDisplay != nullptr; }

    void Minimise();
    void Restore();
    void Resize(int width, int height);
    void Place(int x, int y, int width, int height);
    // Place on the screen and size, as the server has them.
    bool Geometry(int& x, int& y, int& width, int& height) const;
    // The window's pixels as the screen shows them: RGB, rows from the top.
    // The whole window must lie on the screen.
    bool Read(std::vector<std::uint8_t>& rgb, int& width, int& height) const;

private:
    void* m_pDisplay = nullptr;
    unsigned long m_Window = 0;
};

#pragma once

struct SDL_Window;

// A hand on the mouse and the keyboard: input made by the X server's test
// extension, on the connection of the game's SDL window, as a real device
// makes it (the server moves its pointer and sends the window its events).
// Every call returns once the server has done it and the events lie in the
// window's queue, so the next frame's message pump sees them.
class XTestHand
{
public:
    explicit XTestHand(SDL_Window* pWindow);
    bool IsReady() const { return m_pDisplay != nullptr; }

    void MovePointerBy(int dx, int dy);
    // Screen pixels.
    void MovePointerTo(int x, int y);
    bool GetPointer(int& x, int& y) const;
    // keyName: an X key name ("Escape").
    void Key(const char* keyName, bool down);
    void LeftButton(bool down);
    // The keyboard focus to the window, or to no window at all.
    void Focus(bool onWindow);

private:
    void Sync();

    void* m_pDisplay = nullptr;
    unsigned long m_Window = 0;
};

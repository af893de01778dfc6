#pragma once

struct _XDisplay;

// Closes the game's window as a window manager does when its close button
// is clicked (a WM_DELETE_WINDOW message from the X server), on the display
// DISPLAY names. Kept apart from the tests, whose names the X headers'
// macros would clash with.
class GameWindowCloser
{
public:
    GameWindowCloser();
    ~GameWindowCloser();
    GameWindowCloser(const GameWindowCloser&) = delete;
    GameWindowCloser& operator=(const GameWindowCloser&) = delete;

    bool IsConnected() const { return m_pDisplay != nullptr; }
    // A top-level window whose title starts with "Tarnwick Engine" is shown.
    bool IsGameShown() const;
    // False when no such window is shown.
    bool Close();

private:
    unsigned long ShownGameWindow() const;

    _XDisplay* m_pDisplay = nullptr;
};

#pragma once
// Input as a user makes it: events pushed into SDL's queue, which the
// window's message pump hands to the input layer and turns into window
// messages before the next frame.
#include <SDL.h>

namespace queuedinput
{
inline void PushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

// button 0 moves the cursor to (x, y) in client pixels; 1 presses the left
// button there, -1 releases it.
inline void PushMouse(int x, int y, int button)
{
    SDL_Event event{};
    if (button == 0)
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.type = button > 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = button > 0 ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}
}

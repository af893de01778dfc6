#include "gameplay/events/EventCaptureMouse.h"

#include "engine/core/InputManager.h"
#include "platform/window/WindowSystem.h"

void EventCaptureMouse::Activate()
{
    InputManager::ForceMouseToCenter(Capture);
    if (!Capture)
    {
        ShowCursor(true);
        return;
    }
    // The next input update then measures no movement from the jump.
    InputManager::CentreMouse();
    // Each capture takes the display count below zero, however often the
    // cursor was shown before; each release gives back one step.
    while (ShowCursor(false) >= 0)
    {
    }
}

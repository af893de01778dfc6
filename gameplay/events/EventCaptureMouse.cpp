#include "gameplay/events/EventCaptureMouse.h"

#include "engine/core/AppSettings.h"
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
    const XMINT2 centre(AppSettings::Width / 2, AppSettings::Height / 2);
    // The next input update then measures no movement from the jump.
    InputManager::SetMousePosition(centre);
    POINT point{centre.x, centre.y};
    if (ClientToScreen(AppSettings::WindowHandle, &point))
        SetCursorPos(point.x, point.y);
    // Each capture takes the display count below zero, however often the
    // cursor was shown before; each release gives back one step.
    while (ShowCursor(false) >= 0)
    {
    }
}

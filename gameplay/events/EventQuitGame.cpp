/*
 * Sends the main window WM_DESTROY, then runs the chain.
 */
#include "gameplay/events/EventQuitGame.h"

#include "engine/core/AppSettings.h"
#include "platform/window/WindowSystem.h"

void EventQuitGame::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    // SendMessageW returns only after the window procedure has handled the message.
    SendMessageW(AppSettings::WindowHandle, WM_DESTROY, 0, 0);
    RunChain(ChainEvent);
}

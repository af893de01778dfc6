/*
 * Polls the current game state on every update and fires Event on the edge of its paused flag that
 * EventOnPause and EventOnUnpause select.
 */
#include "gameplay/events/OnPauseEvent.h"

#include "gameplay/components/GameState.h"

void OnPauseEvent::Update(const SceneContext&)
{
    // With no Event or no game state the update returns before WasPaused is touched, so the next
    // comparison uses the older value.
    if (!Event.IsValid())
        return;
    const GameState* pState = GameState::GetCurrent();
    if (!pState)
        return;
    const bool paused = pState->IsPaused;
    // Example: WasPaused false, IsPaused true and EventOnPause true fires; the later return to
    // false fires only if EventOnUnpause is set, yet WasPaused follows the flag either way.
    const bool fire = paused != WasPaused && ((paused && EventOnPause) || (!paused && EventOnUnpause));
    WasPaused = paused;
    if (fire)
        Event->Activate();
}

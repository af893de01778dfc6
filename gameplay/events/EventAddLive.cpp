#include "gameplay/events/EventAddLive.h"

#include "gameplay/components/GameState.h"

void EventAddLive::Activate()
{
    if (GameState* pState = GameState::GetCurrent())
        ++pState->Lives;
}

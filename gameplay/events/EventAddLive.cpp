#include "gameplay/events/EventAddLive.h"

#include "gameplay/components/GameState.h"

void EventAddLive::Activate()
{
    // Past the most a game holds, one more would read as a count below zero
    // (a count below zero itself goes up towards 0).
    if (GameState* pState = GameState::GetCurrent(); pState && pState->Lives != GameState::MaxLives)
        ++pState->Lives;
}

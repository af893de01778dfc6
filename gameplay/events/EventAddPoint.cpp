/*
 * Adds one point to the current game state when one exists.
 */
#include "gameplay/events/EventAddPoint.h"

#include "gameplay/components/GameState.h"

void EventAddPoint::Activate()
{
    if (GameState* pState = GameState::GetCurrent())
        ++pState->Points;
}

/*
 * Copies Stop into the current game state's IsPlayerStopped flag, then runs the chain.
 */
#include "gameplay/events/EventStopPlayer.h"

#include "gameplay/components/GameState.h"

void EventStopPlayer::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    if (GameState* pState = GameState::GetCurrent())
        pState->IsPlayerStopped = Stop;
    RunChain(ChainEvent);
}

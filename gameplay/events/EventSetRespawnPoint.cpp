/*
 * Points the current game state's player spawner at RespawnPoint, then runs the chain.
 */
#include "gameplay/events/EventSetRespawnPoint.h"

#include "gameplay/components/GameState.h"
#include "gameplay/components/PlayerSpawnerComponent.h"

void EventSetRespawnPoint::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    GameState* pState = GameState::GetCurrent();
    // Any missing piece, whether point, state or spawner, skips the change.
    if (RespawnPoint.IsValid() && pState && pState->PlayerSpawner.IsValid())
        pState->PlayerSpawner->RespawnPoint.Set(RespawnPoint.Get());
    RunChain(ChainEvent);
}

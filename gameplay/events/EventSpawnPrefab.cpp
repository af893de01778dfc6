/*
 * Instantiates Prefab at SpawnPoint's world position and rotation, then runs the chain.
 */
#include "gameplay/events/EventSpawnPrefab.h"

void EventSpawnPrefab::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    // The prefab's description must be a JSON object.
    if (SpawnPoint.IsValid() && Prefab.GetDescription().IsObject())
        Prefab.Instantiate(SpawnPoint->GetWorldPosition(), SpawnPoint->GetWorldRotation(), nullptr);
    RunChain(ChainEvent);
}

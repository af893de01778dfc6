#pragma once
#include "engine/scene/TransformComponent.h"
#include "game/scene/PrefabReference.h"
#include "gameplay/components/EventComponent.h"

// Instantiates Prefab at SpawnPoint's world position and rotation, without a
// parent (attached by the file scene's next update), then the chain in
// every case.
class EventSpawnPrefab final : public EventComponent
{
public:
    EventSpawnPrefab() = default;

    void Activate() override;

    PrefabReference Prefab;
    PointerReference<TransformComponent> SpawnPoint;
    PointerReference<EventComponent> ChainEvent;
};

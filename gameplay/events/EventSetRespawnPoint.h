#pragma once
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/EventComponent.h"

// Makes RespawnPoint the respawn point of the current game state's player
// spawner (a checkpoint), then the chain in every case.
class EventSetRespawnPoint final : public EventComponent
{
public:
    EventSetRespawnPoint() = default;

    void Activate() override;

    PointerReference<TransformComponent> RespawnPoint;
    PointerReference<EventComponent> ChainEvent;
};

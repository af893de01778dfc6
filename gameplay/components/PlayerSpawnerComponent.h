#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"

// The level's player spawner as the game state and the camera rig see it:
// the transform of the last player instance it made (none before the first
// spawn, and invalid once that player is gone).
class PlayerSpawnerComponent : public BaseComponent
{
public:
    PlayerSpawnerComponent() = default;

    PointerReference<TransformComponent> SpawnedPlayer;
};

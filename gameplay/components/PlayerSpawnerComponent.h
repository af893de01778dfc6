#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"
#include "game/scene/PrefabReference.h"
#include "gameplay/components/EventComponent.h"

// The level's player spawner: instantiates PlayerPrefab at RespawnPoint on
// its first update and again RespawnTime seconds after each death (a death
// zone arms it); once the lives are used up it fires OnDeathEvent instead,
// once per game over. The game state names it; the camera rig follows the
// transform of the last player it made (SpawnedPlayer, invalid once that
// player is gone).
class PlayerSpawnerComponent : public BaseComponent
{
public:
    // Lives above this count stand for a count below zero.
    static constexpr unsigned int LivesUsedUp = 99999;

    PlayerSpawnerComponent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<EventComponent> OnDeathEvent;
    PrefabReference PlayerPrefab;
    PointerReference<TransformComponent> RespawnPoint;
    float RespawnTime = 3.0f;
    PointerReference<TransformComponent> SpawnedPlayer;
    float RespawnTimer = 999999.0f;
    bool RespawnPending = false;
    bool HasSpawned = false;

private:
    void Spawn();

    bool m_GameOverFired = false;
    bool m_NoSpawnPointLogged = false;
};

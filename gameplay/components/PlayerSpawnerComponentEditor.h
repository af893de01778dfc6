/*
 * Gives PlayerSpawnerComponent an inspector whose shared static table lists the four fields its
 * serializer reads, writes and draws, under the same names; the run-time members from
 * SpawnedPlayer to HasSpawned are not listed.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/PlayerSpawnerComponent.h"

class PlayerSpawnerComponentEditor final : public EditorBase<PlayerSpawnerComponent>
{
public:
    PlayerSpawnerComponentEditor(const std::string& name, PlayerSpawnerComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&PlayerSpawnerComponent::OnDeathEvent>("OnDeathEvent"),
        Field::Of<&PlayerSpawnerComponent::PlayerPrefab>("PlayerPrefab"),
        Field::Of<&PlayerSpawnerComponent::RespawnPoint>("RespawnPoint"),
        Field::Of<&PlayerSpawnerComponent::RespawnTime>("RespawnTime"),
    }};
};

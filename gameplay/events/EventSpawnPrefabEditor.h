/*
 * Editor for an EventSpawnPrefab, giving EditorBase a shared static table of its prefab, spawn
 * point and chain.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventSpawnPrefab.h"

class EventSpawnPrefabEditor final : public EditorBase<EventSpawnPrefab>
{
public:
    EventSpawnPrefabEditor(const std::string& name, EventSpawnPrefab* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    /* Keys match the member names. */
    static inline const Table Fields{{
        Field::Of<&EventSpawnPrefab::Prefab>("Prefab"),
        Field::Of<&EventSpawnPrefab::SpawnPoint>("SpawnPoint"),
        Field::Of<&EventSpawnPrefab::ChainEvent>("ChainEvent"),
    }};
};

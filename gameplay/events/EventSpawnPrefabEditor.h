#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventSpawnPrefab.h"

class EventSpawnPrefabEditor final : public EditorBase<EventSpawnPrefab>
{
public:
    EventSpawnPrefabEditor(const std::string& name, EventSpawnPrefab* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadPrefab(GetTarget()->Prefab, "Prefab", object);
        ReadReference(GetTarget()->SpawnPoint, "SpawnPoint", object);
        ReadReference(GetTarget()->ChainEvent, "ChainEvent", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWritePrefab(GetTarget()->Prefab, "Prefab", object, allocator);
        GenericPointerRef::Serialize(GetTarget()->SpawnPoint, "SpawnPoint", object, allocator);
        GenericPointerRef::Serialize(GetTarget()->ChainEvent, "ChainEvent", object, allocator);
    }
    void DrawContents() override
    {
        EditorGui::PrefabField(GetTarget()->Prefab, "Prefab");
        PointerReference<TransformComponent>::DrawField(&GetTarget()->SpawnPoint, "SpawnPoint");
        PointerReference<EventComponent>::DrawField(&GetTarget()->ChainEvent, "ChainEvent");
    }
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventSetRespawnPoint.h"

class EventSetRespawnPointEditor final : public EditorBase<EventSetRespawnPoint>
{
public:
    EventSetRespawnPointEditor(const std::string& name, EventSetRespawnPoint* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->RespawnPoint, "RespawnPoint", object);
        ReadReference(GetTarget()->ChainEvent, "ChainEvent", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->RespawnPoint, "RespawnPoint", object, allocator);
        GenericPointerRef::Serialize(GetTarget()->ChainEvent, "ChainEvent", object, allocator);
    }
    void DrawContents() override
    {
        PointerReference<TransformComponent>::DrawField(&GetTarget()->RespawnPoint, "RespawnPoint");
        PointerReference<EventComponent>::DrawField(&GetTarget()->ChainEvent, "ChainEvent");
    }
};

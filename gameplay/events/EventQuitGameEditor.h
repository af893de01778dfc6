#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventQuitGame.h"

class EventQuitGameEditor final : public EditorBase<EventQuitGame>
{
public:
    EventQuitGameEditor(const std::string& name, EventQuitGame* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->ChainEvent, "ChainEvent", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->ChainEvent, "ChainEvent", object, allocator);
    }
    void DrawContents() override
    {
        PointerReference<EventComponent>::DrawField(&GetTarget()->ChainEvent, "ChainEvent");
    }
};

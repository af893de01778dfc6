#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventPause.h"

class EventPauseEditor final : public EditorBase<EventPause>
{
public:
    EventPauseEditor(const std::string& name, EventPause* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->ChainEvent, "ChainEvent", object);
        JsonReadBool(GetTarget()->SetPaused, "SetPaused", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->ChainEvent, "ChainEvent", object, allocator);
        JsonWriteBool(GetTarget()->SetPaused, "SetPaused", object, allocator);
    }
    void DrawContents() override
    {
        PointerReference<EventComponent>::DrawField(&GetTarget()->ChainEvent, "ChainEvent");
        ImGui::Checkbox("SetPaused", &GetTarget()->SetPaused);
    }
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventPauseMusic.h"

class EventPauseMusicEditor final : public EditorBase<EventPauseMusic>
{
public:
    EventPauseMusicEditor(const std::string& name, EventPauseMusic* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->ChainEvent, "ChainEvent", object);
        JsonReadBool(GetTarget()->PauseMusic, "PauseMusic", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->ChainEvent, "ChainEvent", object, allocator);
        JsonWriteBool(GetTarget()->PauseMusic, "PauseMusic", object, allocator);
    }
    void DrawContents() override
    {
        PointerReference<EventComponent>::DrawField(&GetTarget()->ChainEvent, "ChainEvent");
        ImGui::Checkbox("PauseMusic", &GetTarget()->PauseMusic);
    }
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/OnPauseEvent.h"

class OnPauseEventEditor final : public EditorBase<OnPauseEvent>
{
public:
    OnPauseEventEditor(const std::string& name, OnPauseEvent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->Event, "Event", object);
        JsonReadBool(GetTarget()->EventOnPause, "EventOnPause", object);
        JsonReadBool(GetTarget()->EventOnUnpause, "EventOnUnpause", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->Event, "Event", object, allocator);
        JsonWriteBool(GetTarget()->EventOnPause, "EventOnPause", object, allocator);
        JsonWriteBool(GetTarget()->EventOnUnpause, "EventOnUnpause", object, allocator);
    }
    void DrawContents() override
    {
        PointerReference<EventComponent>::DrawField(&GetTarget()->Event, "Event");
        ImGui::Checkbox("EventOnPause", &GetTarget()->EventOnPause);
        ImGui::Checkbox("EventOnUnpause", &GetTarget()->EventOnUnpause);
    }
};

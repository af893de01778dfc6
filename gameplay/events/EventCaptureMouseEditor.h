#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventCaptureMouse.h"

class EventCaptureMouseEditor final : public EditorBase<EventCaptureMouse>
{
public:
    EventCaptureMouseEditor(const std::string& name, EventCaptureMouse* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadBool(GetTarget()->Capture, "Capture", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteBool(GetTarget()->Capture, "Capture", object, allocator);
    }
    void DrawContents() override { ImGui::Checkbox("Capture", &GetTarget()->Capture); }
};

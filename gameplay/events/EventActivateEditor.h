#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventActivate.h"

class EventActivateEditor final : public EditorBase<EventActivate>
{
public:
    EventActivateEditor(const std::string& name, EventActivate* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventMoveObject.h"

class EventMoveObjectEditor final : public EditorBase<EventMoveObject>
{
public:
    EventMoveObjectEditor(const std::string& name, EventMoveObject* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/EventLoadScene.h"

class EventLoadSceneEditor final : public EditorBase<EventLoadScene>
{
public:
    EventLoadSceneEditor(const std::string& name, EventLoadScene* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

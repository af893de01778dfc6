#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/events/AfterTimeEvent.h"

class AfterTimeEventEditor final : public EditorBase<AfterTimeEvent>
{
public:
    AfterTimeEventEditor(const std::string& name, AfterTimeEvent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/EventComponent.h"
#include "gameplay/events/InputKeyEvent.h"

class InputKeyEventEditor final : public EditorBase<InputKeyEvent>
{
public:
    InputKeyEventEditor(const std::string& name, InputKeyEvent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

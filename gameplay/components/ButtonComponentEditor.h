#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ButtonComponent.h"

class ButtonComponentEditor final : public EditorBase<ButtonComponent>
{
public:
    ButtonComponentEditor(const std::string& name, ButtonComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ColorChangeComponent.h"

class ColorChangeComponentEditor final : public EditorBase<ColorChangeComponent>
{
public:
    ColorChangeComponentEditor(const std::string& name, ColorChangeComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

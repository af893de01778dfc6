#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ColorCollisionComponent.h"

class ColorCollisionComponentEditor final : public EditorBase<ColorCollisionComponent>
{
public:
    ColorCollisionComponentEditor(const std::string& name, ColorCollisionComponent* pTarget) : EditorBase(name, pTarget)
    {
    }

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

private:
    bool m_BlueExpanded = false;
    bool m_RedExpanded = false;
};

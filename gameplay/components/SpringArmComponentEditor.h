#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/SpringArmComponent.h"

class SpringArmComponentEditor final : public EditorBase<SpringArmComponent>
{
public:
    SpringArmComponentEditor(const std::string& name, SpringArmComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

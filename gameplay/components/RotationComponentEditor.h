#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/RotationComponent.h"

class RotationComponentEditor final : public EditorBase<RotationComponent>
{
public:
    RotationComponentEditor(const std::string& name, RotationComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadFloat3(GetTarget()->RotationSpeed, "RotationSpeed", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteFloat3(GetTarget()->RotationSpeed, "RotationSpeed", object, allocator);
    }
    void DrawContents() override { ImGui::DragFloat3("RotationSpeed", &GetTarget()->RotationSpeed.x, 1.0f); }
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/MoveDirectionComponent.h"

class MoveDirectionComponentEditor final : public EditorBase<MoveDirectionComponent>
{
public:
    MoveDirectionComponentEditor(const std::string& name, MoveDirectionComponent* pTarget) : EditorBase(name, pTarget)
    {
    }

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadFloat3(GetTarget()->Movement, "Movement", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWriteFloat3(GetTarget()->Movement, "Movement", object, allocator);
    }
    void DrawContents() override { ImGui::DragFloat3("Movement", &GetTarget()->Movement.x, 1.0f); }
};

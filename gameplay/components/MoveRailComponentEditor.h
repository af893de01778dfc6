#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/MoveRailComponent.h"

class MoveRailComponentEditor final : public EditorBase<MoveRailComponent>
{
public:
    MoveRailComponentEditor(const std::string& name, MoveRailComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->MoveObject, "MoveObject", object);
        ReadReference(GetTarget()->StartPoint, "StartPoint", object);
        ReadReference(GetTarget()->EndPoint, "EndPoint", object);
        JsonReadFloat(GetTarget()->MoveTime, "MoveTime", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->MoveObject, "MoveObject", object, allocator);
        GenericPointerRef::Serialize(GetTarget()->StartPoint, "StartPoint", object, allocator);
        GenericPointerRef::Serialize(GetTarget()->EndPoint, "EndPoint", object, allocator);
        JsonWriteFloat(GetTarget()->MoveTime, "MoveTime", object, allocator);
    }
    void DrawContents() override
    {
        PointerReference<TransformComponent>::DrawField(&GetTarget()->MoveObject, "MoveObject");
        PointerReference<TransformComponent>::DrawField(&GetTarget()->StartPoint, "StartPoint");
        PointerReference<TransformComponent>::DrawField(&GetTarget()->EndPoint, "EndPoint");
        ImGui::DragFloat("MoveTime", &GetTarget()->MoveTime, 1.0f, 0.0f, 0.0f, "%.3f");
    }
};

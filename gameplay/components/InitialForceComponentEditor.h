#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/InitialForceComponent.h"

class InitialForceComponentEditor final : public EditorBase<InitialForceComponent>
{
public:
    InitialForceComponentEditor(const std::string& name, InitialForceComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->RigidBody, "RigidBody", object);
        JsonReadFloat3(GetTarget()->MinForce, "MinForce", object);
        JsonReadFloat3(GetTarget()->MaxForce, "MaxForce", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->RigidBody, "RigidBody", object, allocator);
        JsonWriteFloat3(GetTarget()->MinForce, "MinForce", object, allocator);
        JsonWriteFloat3(GetTarget()->MaxForce, "MaxForce", object, allocator);
    }
    void DrawContents() override
    {
        PointerReference<RigidBodyComponent>::DrawField(&GetTarget()->RigidBody, "RigidBody");
        ImGui::DragFloat3("MinForce", &GetTarget()->MinForce.x, 1.0f);
        ImGui::DragFloat3("MaxForce", &GetTarget()->MaxForce.x, 1.0f);
    }
};

#pragma once
#include "engine/physics/ColliderComponent.h"
#include "game/editor/EditorBase.h"

// The part shared by the box and mesh collider inspectors: the trigger flag
// and the collider's material.
class ColliderComponentEditor : public EditorBase<ColliderComponent>
{
public:
    ColliderComponentEditor(const std::string& name, ColliderComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

protected:
    const PhysMaterial* m_pMaterial = nullptr;
};

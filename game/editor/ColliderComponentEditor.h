#pragma once
#include "engine/physics/ColliderComponent.h"
#include "game/editor/EditorBase.h"

// The part shared by the box and mesh collider inspectors: the trigger flag
// and the collider's material, the first row of both tables.
class ColliderComponentEditor : public EditorBase<ColliderComponent>
{
public:
    ColliderComponentEditor(const std::string& name, ColliderComponent* pTarget, const Table& fields)
        : EditorBase(name, pTarget, fields)
    {
    }

protected:
    // "isTrigger", then a new material for the collider (one per read).
    static Field TriggerField()
    {
        return Field::Of<&ColliderComponent::IsTrigger, &ColliderComponent::SetTrigger>("isTrigger")
            .Then<&ColliderComponentEditor::TakeMaterial>();
    }

    void TakeMaterial();

    const PhysMaterial* m_pMaterial = nullptr;
};

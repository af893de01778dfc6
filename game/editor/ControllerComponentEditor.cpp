/*
 * Binds a controller's file keys to its component. Step offset and name go straight to the target.
 * Radius, height and the group masks are held in the inspector. Once Name is read, ApplyCapsule
 * pushes the held capsule and a controller material onto the target, and ApplyGroups hands on both
 * masks.
 */
#include "game/editor/ControllerComponentEditor.h"

#include "game/editor/PhysicsMaterials.h"

// Radius and height are read into the inspector and handed on after
// "Name"; the panel edits, and the writer writes, the component's own.
const ControllerComponentEditor::Table ControllerComponentEditor::Fields{
    {
        Field::Of<&ControllerComponent::GetStepOffset, &ControllerComponent::SetStepOffset>("StepOffset")
            .Labelled("Step Offset"),
        Field::Of<&ControllerComponentEditor::m_Radius>("Radius")
            .WrittenFrom<&ControllerComponent::GetRadius>()
            .DrawnOn<&ControllerComponent::GetRadius, &ControllerComponent::SetRadius>()
            .Limits(0.001f, 1e6f),
        Field::Of<&ControllerComponentEditor::m_Height>("Height")
            .WrittenFrom<&ControllerComponent::GetHeight>()
            .DrawnOn<&ControllerComponent::GetHeight, &ControllerComponent::SetHeight>(),
        Field::Of<&ControllerComponent::GetName, &ControllerComponent::SetName>("Name")
            .Then<&ControllerComponentEditor::ApplyCapsule>(),
        GroupRows::GroupRow(),
        GroupRows::IgnoreRow(),
    },
    {"Radius", "Height", "StepOffset", "Name", "collisionGroup", "ignoreGroup"}};

void ControllerComponentEditor::ApplyCapsule()
{
    ControllerComponent* pController = GetTarget();
    pController->SetRadius(m_Radius);
    pController->SetHeight(m_Height);
    // A fresh material is taken every time Name is read, whether or not the file gave a radius or
    // height.
    m_pMaterial = PhysicsMaterials::Controller();
    pController->SetMaterial(m_pMaterial);
}

void ControllerComponentEditor::ApplyGroups()
{
    GetTarget()->SetCollisionGroup(m_Groups.Group);
    GetTarget()->SetCollisionIgnoreGroups(m_Groups.Ignore);
}

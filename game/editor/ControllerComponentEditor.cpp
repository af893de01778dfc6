#include "game/editor/ControllerComponentEditor.h"

#include "game/editor/PhysicsMaterials.h"

#include <imgui.h>

void ControllerComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ControllerComponent* pController = GetTarget();
    float stepOffset = pController->GetStepOffset();
    if (JsonReadFloat(stepOffset, "StepOffset", object))
        pController->SetStepOffset(stepOffset);
    JsonReadFloat(m_Radius, "Radius", object);
    JsonReadFloat(m_Height, "Height", object);
    std::wstring name = pController->GetName();
    if (JsonReadWideString(name, "Name", object))
        pController->SetName(name);

    pController->SetRadius(m_Radius);
    pController->SetHeight(m_Height);
    m_pMaterial = PhysicsMaterials::Controller();
    pController->SetMaterial(m_pMaterial);

    JsonReadUInt(m_Group, "collisionGroup", object);
    JsonReadUInt(m_Ignore, "ignoreGroup", object);
    pController->SetCollisionGroup(m_Group);
    pController->SetCollisionIgnoreGroups(m_Ignore);
}

void ControllerComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const ControllerComponent* pController = GetTarget();
    JsonWriteFloat(pController->GetStepOffset(), "StepOffset", object, allocator);
    JsonWriteFloat(pController->GetRadius(), "Radius", object, allocator);
    JsonWriteFloat(pController->GetHeight(), "Height", object, allocator);
    JsonWriteWideString(pController->GetName(), "Name", object, allocator);
    JsonWriteUInt(m_Group, "collisionGroup", object, allocator);
    JsonWriteUInt(m_Ignore, "ignoreGroup", object, allocator);
}

void ControllerComponentEditor::DrawContents()
{
    ControllerComponent* pController = GetTarget();
    float radius = pController->GetRadius();
    if (ImGui::DragFloat("Radius", &radius, 1.0f, 0.001f, 1e6f, "%.3f"))
        pController->SetRadius(radius);
    float height = pController->GetHeight();
    if (ImGui::DragFloat("Height", &height, 1.0f, 0.0f, 0.0f, "%.3f"))
        pController->SetHeight(height);
    float stepOffset = pController->GetStepOffset();
    if (ImGui::DragFloat("Step Offset", &stepOffset, 1.0f, 0.0f, 0.0f, "%.3f"))
        pController->SetStepOffset(stepOffset);
    std::wstring name = pController->GetName();
    if (EditorGui::InputWideString(name, "Name", false))
        pController->SetName(name);
    const unsigned int group = m_Group;
    const unsigned int ignore = m_Ignore;
    EditorGui::CollisionGroupField(m_GroupExpanded, m_Group, 1u, "Collision");
    EditorGui::CollisionGroupField(m_IgnoreExpanded, m_Ignore, 0u, "Collision Ignore");
    if (m_Group != group)
        pController->SetCollisionGroup(m_Group);
    if (m_Ignore != ignore)
        pController->SetCollisionIgnoreGroups(m_Ignore);
}

#include "game/editor/BoxColliderEditor.h"

#include "engine/core/Logger.h"
#include "platform/physics/PhysGeometry.h"

#include <algorithm>
#include <imgui.h>

BoxColliderEditor::BoxColliderEditor(const std::string& name, ColliderComponent* pTarget)
    : ColliderComponentEditor(name, pTarget),
      m_pBox(std::make_shared<PhysGeometry>(PhysGeometry::Box({0.5f, 0.5f, 0.5f})))
{
}

void BoxColliderEditor::ApplySize()
{
    // A flat or inverted box is no shape: refused, never handed on.
    if (!(m_BoxSize.x > 0.0f && m_BoxSize.y > 0.0f && m_BoxSize.z > 0.0f))
    {
        Logger::LogWarning(L"[BoxColliderEditor] boxSize must be positive on every axis: the collider gets no box");
        return;
    }
    m_pBox->halfExtents = {m_BoxSize.x * 0.5f, m_BoxSize.y * 0.5f, m_BoxSize.z * 0.5f};
    GetTarget()->SetGeometry(m_pBox);
}

void BoxColliderEditor::DeserializeFields(const rapidjson::Value& object)
{
    ColliderComponentEditor::DeserializeFields(object);
    JsonReadFloat3(m_BoxSize, "boxSize", object);
    ApplySize();
}

void BoxColliderEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    ColliderComponentEditor::SerializeFields(object, allocator);
    JsonWriteFloat3(m_BoxSize, "boxSize", object, allocator);
}

void BoxColliderEditor::DrawContents()
{
    ColliderComponentEditor::DrawContents();
    if (ImGui::DragFloat3("Box Size", &m_BoxSize.x, 1.0f))
    {
        m_BoxSize.x = std::max(m_BoxSize.x, 0.01f);
        m_BoxSize.y = std::max(m_BoxSize.y, 0.01f);
        m_BoxSize.z = std::max(m_BoxSize.z, 0.01f);
        ApplySize();
    }
}

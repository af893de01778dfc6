/*
 * Turns the inspector's full box size into half extents on a box geometry that is shared with the
 * target collider. A read applies the size as read and refuses any side that is not positive. A
 * panel edit first raises each side to at least 0.01, so an edited size always reaches the
 * collider.
 */
#include "game/editor/BoxColliderEditor.h"

#include "engine/core/Logger.h"
#include "platform/physics/PhysGeometry.h"

#include <algorithm>

const BoxColliderEditor::Table BoxColliderEditor::Fields{{
    TriggerField(),
    Field::Of<&BoxColliderEditor::m_BoxSize>("boxSize")
        .Labelled("Box Size")
        .Then<&BoxColliderEditor::ApplySize>()
        .Changed<&BoxColliderEditor::ApplyEditedSize>(),
}};

BoxColliderEditor::BoxColliderEditor(const std::string& name, ColliderComponent* pTarget)
    : ColliderComponentEditor(name, pTarget, Fields),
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
    // Half extents are half the size: a size of {2, 1, 4} becomes {1, 0.5, 2}.
    m_pBox->halfExtents = {m_BoxSize.x * 0.5f, m_BoxSize.y * 0.5f, m_BoxSize.z * 0.5f};
    GetTarget()->SetGeometry(m_pBox);
}

void BoxColliderEditor::ApplyEditedSize()
{
    m_BoxSize.x = std::max(m_BoxSize.x, 0.01f);
    m_BoxSize.y = std::max(m_BoxSize.y, 0.01f);
    m_BoxSize.z = std::max(m_BoxSize.z, 0.01f);
    ApplySize();
}

#include "game/editor/RigidBodyComponentEditor.h"

#include <imgui.h>

void RigidBodyComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    RigidBodyComponent* pBody = GetTarget();
    bool flag = pBody->IsStatic();
    if (JsonReadBool(flag, "isStatic", object))
        pBody->SetStatic(flag);
    flag = pBody->IsKinematic();
    if (JsonReadBool(flag, "isKinematic", object))
        pBody->SetKinematic(flag);
    m_IsStatic = pBody->IsStatic();
    m_IsKinematic = pBody->IsKinematic();

    unsigned int group = m_Group;
    unsigned int ignore = m_Ignore;
    JsonReadUInt(group, "collisionGroup", object);
    JsonReadUInt(ignore, "ignoreGroup", object);
    m_Group = group;
    m_Ignore = ignore;
    pBody->SetCollisionGroups(m_Group, m_Ignore);

    unsigned int constraints = pBody->GetPendingConstraints();
    if (JsonReadUInt(constraints, "constraints", object) && constraints != pBody->GetPendingConstraints())
    {
        const std::uint32_t cleared = pBody->GetPendingConstraints() & ~constraints;
        if (cleared)
            pBody->SetConstraint(cleared, false);
        if (constraints)
            pBody->SetConstraint(constraints, true);
    }
}

void RigidBodyComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    JsonWriteBool(m_IsStatic, "isStatic", object, allocator);
    JsonWriteBool(m_IsKinematic, "isKinematic", object, allocator);
    JsonWriteUInt(m_Group, "collisionGroup", object, allocator);
    JsonWriteUInt(m_Ignore, "ignoreGroup", object, allocator);
    JsonWriteUInt(GetTarget()->GetPendingConstraints(), "constraints", object, allocator);
}

void RigidBodyComponentEditor::DrawContents()
{
    if (ImGui::Checkbox("isStatic", &m_IsStatic) && m_IsStatic)
        m_IsKinematic = false;
    if (ImGui::Checkbox("isKinematic", &m_IsKinematic) && m_IsKinematic)
        m_IsStatic = false;
}

#include "game/editor/RigidBodyComponentEditor.h"

#include "game/editor/ComponentEditing.h"

#include <cstdint>
#include <imgui.h>

void RigidBodyComponentEditor::Update(const SceneContext&)
{
    if (m_PreviewDone || !ComponentEditing::IsAlive(Base()))
        return;
    m_PreviewDone = true;
    RigidBodyComponent* pBody = GetTarget();
    pBody->SetStatic(false);
    pBody->SetKinematic(true);
    // Without an actor the first collider makes one later, kinematic as well.
    if (pBody->GetActor())
    {
        pBody->ReleaseActor();
        pBody->CreateActor();
    }
}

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

    JsonReadUInt(m_Group, "collisionGroup", object);
    JsonReadUInt(m_Ignore, "ignoreGroup", object);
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
    const unsigned int group = m_Group;
    const unsigned int ignore = m_Ignore;
    EditorGui::CollisionGroupField(m_GroupExpanded, m_Group, 1u, "Collision");
    EditorGui::CollisionGroupField(m_IgnoreExpanded, m_Ignore, 0u, "Collision Ignore");
    if (m_Group != group || m_Ignore != ignore)
        GetTarget()->SetCollisionGroups(m_Group, m_Ignore);
    DrawConstraints();
}

void RigidBodyComponentEditor::DrawConstraints()
{
    if (ImGui::ArrowButton("constraints", m_ConstraintsOpen ? ImGuiDir_Down : ImGuiDir_Right))
        m_ConstraintsOpen = !m_ConstraintsOpen;
    ImGui::SameLine();
    ImGui::TextUnformatted("Constraints");
    if (!m_ConstraintsOpen)
        return;

    struct Axis
    {
        const char* label;
        std::uint32_t bit;
    };
    static constexpr Axis Rows[2][3] = {
        {{"X", RigidBodyComponent::TranslationX},
         {"Y", RigidBodyComponent::TranslationY},
         {"Z", RigidBodyComponent::TranslationZ}},
        {{"X##rot", RigidBodyComponent::RotationX},
         {"Y##rot", RigidBodyComponent::RotationY},
         {"Z##rot", RigidBodyComponent::RotationZ}},
    };
    static constexpr const char* RowNames[2] = {"  Translation", "  Rotation"};

    std::uint32_t constraints = GetTarget()->GetPendingConstraints();
    bool changed = false;
    ImGui::Indent(30);
    for (int row = 0; row < 2; ++row)
    {
        for (const Axis& axis : Rows[row])
        {
            bool locked = (constraints & axis.bit) != 0;
            if (ImGui::Checkbox(axis.label, &locked))
            {
                constraints = locked ? constraints | axis.bit : constraints & ~axis.bit;
                changed = true;
            }
            ImGui::SameLine();
        }
        ImGui::TextUnformatted(RowNames[row]);
    }
    ImGui::Unindent(30);
    if (changed)
        GetTarget()->SetConstraints(constraints);
}

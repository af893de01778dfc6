/*
 * Edits a rigid body's static and kinematic flags, collision groups and axis locks through a field
 * table. It keeps copies of the flags and locks, which the panel edits and the writer saves.
 * Reading sets both flags on the body, then CopyFlags copies back what the body reports. Read
 * locks are applied as the difference from the body's pending ones. Update then makes the body
 * kinematic once for previewing, without touching the copies.
 */
#include "game/editor/RigidBodyComponentEditor.h"

#include "game/editor/ComponentEditing.h"

#include <cstdint>
#include <imgui.h>

// The flags are read into the body and kept as copies, which the panel
// edits and the writer writes; checking one clears the other.
const RigidBodyComponentEditor::Table RigidBodyComponentEditor::Fields{{
    Field::Of<&RigidBodyComponent::IsStatic, &RigidBodyComponent::SetStatic>("isStatic")
        .WrittenFrom<&RigidBodyComponentEditor::m_IsStatic>()
        .DrawnOn<&RigidBodyComponentEditor::m_IsStatic>()
        .Changed<&RigidBodyComponentEditor::StaticChosen>(),
    Field::Of<&RigidBodyComponent::IsKinematic, &RigidBodyComponent::SetKinematic>("isKinematic")
        .Then<&RigidBodyComponentEditor::CopyFlags>()
        .WrittenFrom<&RigidBodyComponentEditor::m_IsKinematic>()
        .DrawnOn<&RigidBodyComponentEditor::m_IsKinematic>()
        .Changed<&RigidBodyComponentEditor::KinematicChosen>(),
    GroupRows::GroupRow(),
    GroupRows::IgnoreRow(),
    // Kept as read too: a static body refuses them (with a warning), and
    // they must not be lost from the file for it.
    Field::Of<&RigidBodyComponentEditor::m_Constraints>("constraints")
        .Labelled("Constraints")
        .Then<&RigidBodyComponentEditor::ApplyReadConstraints>()
        .DrawWith<&RigidBodyComponentEditor::DrawConstraints>(),
}};

void RigidBodyComponentEditor::Update(const SceneContext&)
{
    // The flag is set before the changes so they happen once; a target that is not alive is
    // skipped and tried again on the next update.
    if (m_PreviewDone || !ComponentEditing::IsAlive(Base()))
        return;
    m_PreviewDone = true;
    RigidBodyComponent* pBody = GetTarget();
    pBody->SetStatic(false);
    pBody->SetKinematic(true);
    // Without an actor the first collider makes one later, kinematic as well.
    if (pBody->GetActor())
    {
        // The existing actor is replaced so that it is created again with the new flags.
        pBody->ReleaseActor();
        pBody->CreateActor();
    }
}

void RigidBodyComponentEditor::CopyFlags()
{
    m_IsStatic = GetTarget()->IsStatic();
    m_IsKinematic = GetTarget()->IsKinematic();
}

void RigidBodyComponentEditor::StaticChosen()
{
    // Only checking static clears kinematic; unchecking it leaves kinematic as it was.
    if (m_IsStatic)
        m_IsKinematic = false;
}

void RigidBodyComponentEditor::KinematicChosen()
{
    if (m_IsKinematic)
        m_IsStatic = false;
}

void RigidBodyComponentEditor::ApplyConstraints(unsigned int constraints)
{
    RigidBodyComponent* pBody = GetTarget();
    if (constraints == pBody->GetPendingConstraints())
        return;
    // Example: pending 0b101 and wanted 0b011 clear 0b100, then set 0b011, leaving 0b011.
    const std::uint32_t cleared = pBody->GetPendingConstraints() & ~constraints;
    if (cleared)
        pBody->SetConstraint(cleared, false);
    if (constraints)
        pBody->SetConstraint(constraints, true);
}

bool RigidBodyComponentEditor::DrawConstraints(const Field& field)
{
    if (ImGui::ArrowButton("constraints", m_ConstraintsOpen ? ImGuiDir_Down : ImGuiDir_Right))
        m_ConstraintsOpen = !m_ConstraintsOpen;
    ImGui::SameLine();
    ImGui::TextUnformatted(field.Label);
    // While collapsed, nothing can change, so the field reports no edit.
    if (!m_ConstraintsOpen)
        return false;

    struct Axis
    {
        const char* label;
        std::uint32_t bit;
    };
    // The rotation labels carry "##rot" so their ImGui ids differ from the translation row's "X",
    // "Y" and "Z".
    static constexpr Axis Rows[2][3] = {
        {{"X", RigidBodyComponent::TranslationX},
         {"Y", RigidBodyComponent::TranslationY},
         {"Z", RigidBodyComponent::TranslationZ}},
        {{"X##rot", RigidBodyComponent::RotationX},
         {"Y##rot", RigidBodyComponent::RotationY},
         {"Z##rot", RigidBodyComponent::RotationZ}},
    };
    static constexpr const char* RowNames[2] = {"  Translation", "  Rotation"};

    // Edits a copy; the field and the body change only when a box was toggled, through
    // SetConstraints with the whole mask rather than through ApplyConstraints.
    std::uint32_t constraints = m_Constraints;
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
    {
        m_Constraints = constraints;
        GetTarget()->SetConstraints(constraints);
    }
    return changed;
}

#pragma once
#include "engine/physics/RigidBodyComponent.h"
#include "game/editor/CollisionGroupMembers.h"
#include "game/editor/EditorBase.h"

// Static and kinematic flags, collision groups and locked axes of a body,
// all read before the body's actor exists. The flags and locks written back
// are the ones read (or edited here), not the previewed or static body's.
class RigidBodyComponentEditor final : public EditorBase<RigidBodyComponent>
{
public:
    RigidBodyComponentEditor(const std::string& name, RigidBodyComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

    // Once: the body becomes kinematic on a new actor, so a previewed body
    // does not fall.
    void Update(const SceneContext& context) override;

    // By reference: the group fields are identified by these addresses.
    const unsigned int& GetGroup() const { return m_Groups.Group; }
    const unsigned int& GetIgnore() const { return m_Groups.Ignore; }

private:
    static const Table Fields;

    void CopyFlags();
    void StaticChosen();
    void KinematicChosen();
    void ApplyGroups() { GetTarget()->SetCollisionGroups(m_Groups.Group, m_Groups.Ignore); }
    // The locks that differ from the body's pending ones change.
    void ApplyConstraints(unsigned int constraints);
    void ApplyReadConstraints() { ApplyConstraints(m_Constraints); }
    bool DrawConstraints(const Field& field);

    CollisionGroupMembers m_Groups;
    bool m_IsStatic = false;
    bool m_IsKinematic = false;
    // The locked axes as read or edited here, which the writer writes.
    unsigned int m_Constraints = 0;
    bool m_PreviewDone = false;
    bool m_ConstraintsOpen = false;

    using GroupRows = CollisionGroupMembers::Rows<RigidBodyComponentEditor, &RigidBodyComponentEditor::m_Groups,
                                                  &RigidBodyComponentEditor::ApplyGroups>;
};

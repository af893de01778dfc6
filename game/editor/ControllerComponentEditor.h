#pragma once
#include "engine/physics/ControllerComponent.h"
#include "game/editor/CollisionGroupMembers.h"
#include "game/editor/EditorBase.h"

// The capsule of a character controller as files give it: radius 0.3 and
// height 2.0 unless the file says otherwise (a controller made in code
// keeps its creator's 2.0 and 5.0).
class ControllerComponentEditor final : public EditorBase<ControllerComponent>
{
public:
    ControllerComponentEditor(const std::string& name, ControllerComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

    // By reference: the group fields are identified by these addresses.
    const unsigned int& GetGroup() const { return m_Groups.Group; }
    const unsigned int& GetIgnore() const { return m_Groups.Ignore; }

private:
    static const Table Fields;

    // After "Name": the capsule read (or the defaults) and a material.
    void ApplyCapsule();
    void ApplyGroups();

    const PhysMaterial* m_pMaterial = nullptr;
    float m_Radius = 0.3f;
    float m_Height = 2.0f;
    CollisionGroupMembers m_Groups;

    using GroupRows = CollisionGroupMembers::Rows<ControllerComponentEditor, &ControllerComponentEditor::m_Groups,
                                                  &ControllerComponentEditor::ApplyGroups>;
};

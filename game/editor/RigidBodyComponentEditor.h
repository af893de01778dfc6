#pragma once
#include "engine/physics/RigidBodyComponent.h"
#include "game/editor/EditorBase.h"

// Static and kinematic flags, collision groups and locked axes of a body,
// all read before the body's actor exists. The flags written back are the
// ones read (or edited here), not the previewed body's.
class RigidBodyComponentEditor final : public EditorBase<RigidBodyComponent>
{
public:
    RigidBodyComponentEditor(const std::string& name, RigidBodyComponent* pTarget) : EditorBase(name, pTarget) {}

    // Once: the body becomes kinematic on a new actor, so a previewed body
    // does not fall.
    void Update(const SceneContext& context) override;
    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

    // By reference: the group fields are identified by these addresses.
    const unsigned int& GetGroup() const { return m_Group; }
    const unsigned int& GetIgnore() const { return m_Ignore; }

private:
    void DrawConstraints();

    unsigned int m_Group = 1;
    unsigned int m_Ignore = 0;
    bool m_IsStatic = false;
    bool m_IsKinematic = false;
    bool m_PreviewDone = false;
    bool m_GroupExpanded = false;
    bool m_IgnoreExpanded = false;
    bool m_ConstraintsOpen = false;
};

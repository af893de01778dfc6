#pragma once
#include "engine/physics/RigidBodyComponent.h"
#include "game/editor/EditorBase.h"

#include <cstdint>

// Static and kinematic flags, collision groups and locked axes of a body,
// all read before the body's actor exists.
class RigidBodyComponentEditor final : public EditorBase<RigidBodyComponent>
{
public:
    RigidBodyComponentEditor(const std::string& name, RigidBodyComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

private:
    std::uint32_t m_Group = 1;
    std::uint32_t m_Ignore = 0;
    bool m_IsStatic = false;
    bool m_IsKinematic = false;
};

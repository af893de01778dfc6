#pragma once
#include "engine/physics/ControllerComponent.h"
#include "game/editor/EditorBase.h"

// The capsule of a character controller as files give it: radius 0.3 and
// height 2.0 unless the file says otherwise (a controller made in code
// keeps its creator's 2.0 and 5.0).
class ControllerComponentEditor final : public EditorBase<ControllerComponent>
{
public:
    ControllerComponentEditor(const std::string& name, ControllerComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

    // By reference: the group fields are identified by these addresses.
    const unsigned int& GetGroup() const { return m_Group; }
    const unsigned int& GetIgnore() const { return m_Ignore; }

private:
    const PhysMaterial* m_pMaterial = nullptr;
    float m_Radius = 0.3f;
    float m_Height = 2.0f;
    unsigned int m_Group = 1;
    unsigned int m_Ignore = 0;
    bool m_GroupExpanded = false;
    bool m_IgnoreExpanded = false;
};

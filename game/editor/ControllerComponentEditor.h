#pragma once
#include "engine/physics/ControllerComponent.h"
#include "game/editor/EditorBase.h"

#include <cstdint>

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

private:
    const PhysMaterial* m_pMaterial = nullptr;
    float m_Radius = 0.3f;
    float m_Height = 2.0f;
    std::uint32_t m_Group = 1;
    std::uint32_t m_Ignore = 0;
};

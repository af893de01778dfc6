#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ProjectGroundComponent.h"

class ProjectGroundComponentEditor final : public EditorBase<ProjectGroundComponent>
{
public:
    ProjectGroundComponentEditor(const std::string& name, ProjectGroundComponent* pTarget) : EditorBase(name, pTarget)
    {
    }

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

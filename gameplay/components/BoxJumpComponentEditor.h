#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/BoxJumpComponent.h"

class BoxJumpComponentEditor final : public EditorBase<BoxJumpComponent>
{
public:
    BoxJumpComponentEditor(const std::string& name, BoxJumpComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

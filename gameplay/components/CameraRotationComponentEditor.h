#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/CameraRotationComponent.h"

class CameraRotationComponentEditor final : public EditorBase<CameraRotationComponent>
{
public:
    CameraRotationComponentEditor(const std::string& name, CameraRotationComponent* pTarget) : EditorBase(name, pTarget)
    {
    }

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/PickupComponent.h"

class PickupComponentEditor final : public EditorBase<PickupComponent>
{
public:
    PickupComponentEditor(const std::string& name, PickupComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

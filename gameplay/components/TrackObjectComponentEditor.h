#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TrackObjectComponent.h"

class TrackObjectComponentEditor final : public EditorBase<TrackObjectComponent>
{
public:
    TrackObjectComponentEditor(const std::string& name, TrackObjectComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

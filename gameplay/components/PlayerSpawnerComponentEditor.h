#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/PlayerSpawnerComponent.h"

class PlayerSpawnerComponentEditor final : public EditorBase<PlayerSpawnerComponent>
{
public:
    PlayerSpawnerComponentEditor(const std::string& name, PlayerSpawnerComponent* pTarget) : EditorBase(name, pTarget)
    {
    }

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

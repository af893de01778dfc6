#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/GameState.h"

class GameStateEditor final : public EditorBase<GameState>
{
public:
    GameStateEditor(const std::string& name, GameState* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

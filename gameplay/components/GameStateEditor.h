#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/GameState.h"

class GameStateEditor final : public EditorBase<GameState>
{
public:
    GameStateEditor(const std::string& name, GameState* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static inline const Table Fields{{
        Field::Of<&GameState::PlayerSpawner>("PlayerSpawner"),
        Field::Of<&GameState::Lives>("Lives"),
    }};
};

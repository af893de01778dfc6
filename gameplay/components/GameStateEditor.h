#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/GameState.h"

class GameStateEditor final : public EditorBase<GameState>
{
public:
    GameStateEditor(const std::string& name, GameState* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    // Lives above the bound read as a count below zero: the first death
    // would end the game, and the HUD would show 0.
    void ClampLives();

    static inline const Table Fields{{
        Field::Of<&GameState::PlayerSpawner>("PlayerSpawner"),
        Field::Of<&GameState::Lives>("Lives").Then<&GameStateEditor::ClampLives>(),
    }};
};

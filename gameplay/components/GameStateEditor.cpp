/*
 * Keeps an edited Lives value within the most a game holds.
 */
#include "gameplay/components/GameStateEditor.h"

#include "engine/core/Logger.h"

#include <string>

void GameStateEditor::ClampLives()
{
    GameState* pState = GetTarget();
    // Values up to MaxLives pass unchanged; for example, 4294967295 is logged and replaced by
    // MaxLives.
    if (pState->Lives <= GameState::MaxLives)
        return;
    Logger::LogWarning(L"GameStateEditor> \"Lives\" " + std::to_wstring(pState->Lives) +
                       L" is above the most a game holds, " + std::to_wstring(GameState::MaxLives) + L": read as " +
                       std::to_wstring(GameState::MaxLives));
    pState->Lives = GameState::MaxLives;
}

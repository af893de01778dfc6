/*
 * Shows the current game state's Lives as text each frame.
 */
#include "gameplay/components/TextLivesComponent.h"

#include "gameplay/components/GameState.h"

#include <cstdint>
#include <string>

void TextLivesComponent::Update(const SceneContext&)
{
    const GameState* pState = GameState::GetCurrent();
    if (!Text.IsValid() || !pState)
        return;
    // A count that went below zero shows as 0.
    std::uint32_t value = pState->Lives;
    // Any value over 999999 prints as 0: 4294967295 gives "0", while 999999 itself still shows.
    if (value > 999999u)
        value = 0;
    Text->SetText(std::to_wstring(value));
}

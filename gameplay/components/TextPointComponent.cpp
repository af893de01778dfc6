/*
 * Each frame, when both Text and a current game state exist, replaces the text with Points in
 * decimal, unclamped.
 */
#include "gameplay/components/TextPointComponent.h"

#include "gameplay/components/GameState.h"

#include <string>

void TextPointComponent::Update(const SceneContext&)
{
    const GameState* pState = GameState::GetCurrent();
    if (!Text.IsValid() || !pState)
        return;
    Text->SetText(std::to_wstring(pState->Points));
}

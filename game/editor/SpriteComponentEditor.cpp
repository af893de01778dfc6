/*
 * Lists a sprite component's four inspector rows: the texture path takes drops and is drawn
 * through the texture setter, and a layer edit runs ClampLayer on the target.
 */
#include "game/editor/SpriteComponentEditor.h"

#include <algorithm>

// A dropped sprite path loads its texture at once.
const SpriteComponentEditor::Table SpriteComponentEditor::Fields{{
    Field::Of<&SpriteComponent::GetSpriteAsset, &SpriteComponent::SetSpriteAsset>("SpriteAsset")
        .ReadOnly()
        .Drops(EditorGui::SpritePayload)
        .DrawnOn<&SpriteComponent::GetSpriteAsset, &SpriteComponent::SetTexture>(),
    Field::Of<&SpriteComponent::GetPivot, &SpriteComponent::SetPivot>("Pivot"),
    Field::Of<&SpriteComponent::GetColor, &SpriteComponent::SetColor>("Color"),
    Field::Of<&SpriteComponent::GetLayer, &SpriteComponent::SetLayer>("Layer")
        .Changed<&SpriteComponentEditor::ClampLayer>(),
}};

void SpriteComponentEditor::ClampLayer()
{
    SpriteComponent* pSprite = GetTarget();
    // std::clamp needs lowest <= highest; with bounds 0 and 10, a layer of 12 becomes 10 and -3
    // becomes 0.
    pSprite->SetLayer(std::clamp(pSprite->GetLayer(), pSprite->GetLowestLayer(), pSprite->GetHighestLayer()));
}

#include "game/editor/TextComponentEditor.h"

// A dropped font path loads the font at once.
const TextComponentEditor::Table TextComponentEditor::Fields{{
    Field::Of<&TextComponent::GetFontAsset, &TextComponent::SetFontAsset>("FontAsset")
        .ReadOnly()
        .Drops(EditorGui::FontPayload)
        .DrawnOn<&TextComponent::GetFontAsset, &TextComponent::SetFont>(),
    Field::Of<&TextComponent::GetText, &TextComponent::SetText>("Text"),
    Field::Of<&TextComponent::GetColor, &TextComponent::SetColor>("Color"),
    Field::Of<&TextComponent::GetPivot, &TextComponent::SetPivot>("Pivot"),
}};

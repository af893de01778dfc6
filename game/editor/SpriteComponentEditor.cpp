#include "game/editor/SpriteComponentEditor.h"

#include <algorithm>

void SpriteComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    SpriteComponent* pSprite = GetTarget();
    std::wstring asset = pSprite->GetSpriteAsset();
    XMFLOAT2 pivot = pSprite->GetPivot();
    XMFLOAT4 color = pSprite->GetColor();
    float layer = pSprite->GetLayer();
    JsonReadWideString(asset, "SpriteAsset", object);
    JsonReadFloat2(pivot, "Pivot", object);
    JsonReadFloat4(color, "Color", object);
    // Not clamped here: a layer beyond the bounds draws at the bound's depth.
    JsonReadFloat(layer, "Layer", object);
    pSprite->SetSpriteAsset(asset);
    pSprite->SetPivot(pivot);
    pSprite->SetColor(color);
    pSprite->SetLayer(layer);
}

void SpriteComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const SpriteComponent* pSprite = GetTarget();
    JsonWriteWideString(pSprite->GetSpriteAsset(), "SpriteAsset", object, allocator);
    JsonWriteFloat2(pSprite->GetPivot(), "Pivot", object, allocator);
    JsonWriteFloat4(pSprite->GetColor(), "Color", object, allocator);
    JsonWriteFloat(pSprite->GetLayer(), "Layer", object, allocator);
}

void SpriteComponentEditor::DrawContents()
{
    SpriteComponent* pSprite = GetTarget();
    std::wstring asset = pSprite->GetSpriteAsset();
    EditorGui::InputWideString(asset, "SpriteAsset", true);
    if (EditorGui::PathDropTarget(asset, EditorGui::SpritePayload))
        pSprite->SetTexture(asset);
    XMFLOAT2 pivot = pSprite->GetPivot();
    if (ImGui::DragFloat2("Pivot", &pivot.x, 1.0f, 0.0f, 0.0f, "%.3f"))
        pSprite->SetPivot(pivot);
    XMFLOAT4 color = pSprite->GetColor();
    if (ImGui::DragFloat4("Color", &color.x, 1.0f, 0.0f, 0.0f, "%.3f"))
        pSprite->SetColor(color);
    float layer = pSprite->GetLayer();
    if (ImGui::DragFloat("Layer", &layer, 1.0f, 0.0f, 0.0f, "%.3f"))
        pSprite->SetLayer(std::clamp(layer, pSprite->GetLowestLayer(), pSprite->GetHighestLayer()));
}

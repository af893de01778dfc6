#include "game/editor/TextComponentEditor.h"

void TextComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    TextComponent* pText = GetTarget();
    std::wstring asset = pText->GetFontAsset();
    std::wstring text = pText->GetText();
    XMFLOAT4 color = pText->GetColor();
    XMFLOAT2 pivot = pText->GetPivot();
    JsonReadWideString(asset, "FontAsset", object);
    JsonReadWideString(text, "Text", object);
    JsonReadFloat4(color, "Color", object);
    JsonReadFloat2(pivot, "Pivot", object);
    pText->SetFontAsset(asset);
    pText->SetText(text);
    pText->SetColor(color);
    pText->SetPivot(pivot);
}

void TextComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const TextComponent* pText = GetTarget();
    JsonWriteWideString(pText->GetFontAsset(), "FontAsset", object, allocator);
    JsonWriteWideString(pText->GetText(), "Text", object, allocator);
    JsonWriteFloat4(pText->GetColor(), "Color", object, allocator);
    JsonWriteFloat2(pText->GetPivot(), "Pivot", object, allocator);
}

void TextComponentEditor::DrawContents()
{
    TextComponent* pText = GetTarget();
    std::wstring asset = pText->GetFontAsset();
    EditorGui::InputWideString(asset, "FontAsset", true);
    if (EditorGui::PathDropTarget(asset, EditorGui::FontPayload))
        pText->SetFont(asset);
    std::wstring text = pText->GetText();
    if (EditorGui::InputWideString(text, "Text", false))
        pText->SetText(text);
    XMFLOAT4 color = pText->GetColor();
    if (ImGui::DragFloat4("Color", &color.x, 1.0f, 0.0f, 0.0f, "%.3f"))
        pText->SetColor(color);
    XMFLOAT2 pivot = pText->GetPivot();
    if (ImGui::DragFloat2("Pivot", &pivot.x, 1.0f, 0.0f, 0.0f, "%.3f"))
        pText->SetPivot(pivot);
}

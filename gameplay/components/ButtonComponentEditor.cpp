/*
 * Moves a ButtonComponent's three references and four colours between a JSON object and the
 * target, and draws them as editor widgets. The three methods visit the members in the same order,
 * so the file's keys and the panel's rows line up, and each key is the member's own name.
 */
#include "gameplay/components/ButtonComponentEditor.h"

void ButtonComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ButtonComponent* pButton = GetTarget();
    ReadReference(pButton->Sprite, "Sprite", object);
    ReadReference(pButton->Text, "Text", object);
    ReadReference(pButton->Event, "Event", object);
    JsonReadFloat4(pButton->SpriteNormalColor, "SpriteNormalColor", object);
    JsonReadFloat4(pButton->SpriteHighlightColor, "SpriteHighlightColor", object);
    JsonReadFloat4(pButton->TextNormalColor, "TextNormalColor", object);
    JsonReadFloat4(pButton->TextHighlightColor, "TextHighlightColor", object);
}

void ButtonComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    // Writing only reads the target, so a const pointer is enough here.
    const ButtonComponent* pButton = GetTarget();
    GenericPointerRef::Serialize(pButton->Sprite, "Sprite", object, allocator);
    GenericPointerRef::Serialize(pButton->Text, "Text", object, allocator);
    GenericPointerRef::Serialize(pButton->Event, "Event", object, allocator);
    JsonWriteFloat4(pButton->SpriteNormalColor, "SpriteNormalColor", object, allocator);
    JsonWriteFloat4(pButton->SpriteHighlightColor, "SpriteHighlightColor", object, allocator);
    JsonWriteFloat4(pButton->TextNormalColor, "TextNormalColor", object, allocator);
    JsonWriteFloat4(pButton->TextHighlightColor, "TextHighlightColor", object, allocator);
}

void ButtonComponentEditor::DrawContents()
{
    ButtonComponent* pButton = GetTarget();
    PointerReference<SpriteComponent>::DrawField(&pButton->Sprite, "Sprite");
    PointerReference<TextComponent>::DrawField(&pButton->Text, "Text");
    PointerReference<EventComponent>::DrawField(&pButton->Event, "Event");
    // Passing &x hands ImGui the four consecutive floats x, y, z, w of the XMFLOAT4; a drag speed
    // of 1.0 moves a component by one for each pixel dragged.
    ImGui::DragFloat4("SpriteNormalColor", &pButton->SpriteNormalColor.x, 1.0f);
    ImGui::DragFloat4("SpriteHighlightColor", &pButton->SpriteHighlightColor.x, 1.0f);
    ImGui::DragFloat4("TextNormalColor", &pButton->TextNormalColor.x, 1.0f);
    ImGui::DragFloat4("TextHighlightColor", &pButton->TextHighlightColor.x, 1.0f);
}

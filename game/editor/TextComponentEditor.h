#pragma once
#include "engine/graphics/TextComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits a text's font path, text, colour and pivot.
class TextComponentEditor final : public EditorBase<TextComponent>
{
public:
    TextComponentEditor(const std::string& name, TextComponent* pTarget) : EditorBase(name, pTarget) {}

    // Only stores the values: the font loads when the object is attached.
    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

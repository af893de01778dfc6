#pragma once
#include "engine/graphics/TextComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits a text's font path, text, colour and pivot.
// Reading only stores the values: the font loads when the object is
// attached.
class TextComponentEditor final : public EditorBase<TextComponent>
{
public:
    TextComponentEditor(const std::string& name, TextComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static const Table Fields;
};

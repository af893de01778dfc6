#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TextLivesComponent.h"

class TextLivesComponentEditor final : public EditorBase<TextLivesComponent>
{
public:
    TextLivesComponentEditor(const std::string& name, TextLivesComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        ReadReference(GetTarget()->Text, "Text", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        GenericPointerRef::Serialize(GetTarget()->Text, "Text", object, allocator);
    }
    void DrawContents() override { PointerReference<TextComponent>::DrawField(&GetTarget()->Text, "Text"); }
};

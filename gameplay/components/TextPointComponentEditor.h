#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TextPointComponent.h"

class TextPointComponentEditor final : public EditorBase<TextPointComponent>
{
public:
    TextPointComponentEditor(const std::string& name, TextPointComponent* pTarget) : EditorBase(name, pTarget) {}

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

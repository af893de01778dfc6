#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/CharacterComponent.h"

class CharacterComponentEditor final : public EditorBase<CharacterComponent>
{
public:
    CharacterComponentEditor(const std::string& name, CharacterComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

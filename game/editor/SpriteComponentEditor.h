#pragma once
#include "engine/graphics/SpriteComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits a sprite's texture path, pivot, colour and layer.
class SpriteComponentEditor final : public EditorBase<SpriteComponent>
{
public:
    SpriteComponentEditor(const std::string& name, SpriteComponent* pTarget) : EditorBase(name, pTarget) {}

    // Only stores the values: the texture loads when the object is attached.
    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
};

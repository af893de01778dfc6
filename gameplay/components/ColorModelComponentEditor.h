#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ColorModelComponent.h"

class ColorModelComponentEditor final : public EditorBase<ColorModelComponent>
{
public:
    ColorModelComponentEditor(const std::string& name, ColorModelComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

private:
    // The entry of the scene's material list with that id, else the list's
    // first (the default material); an empty entry when there is no list.
    static MaterialEntry FindEntry(const FileScene* pScene, unsigned int id);
};

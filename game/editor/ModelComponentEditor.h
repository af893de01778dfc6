#pragma once
#include "engine/graphics/ModelComponent.h"
#include "game/editor/EditorBase.h"
#include "game/scene/MaterialEntry.h"

// A model's mesh file, material id and drawing flags. The material must be
// one of the scene's entries; any other id falls back to entry 0.
class ModelComponentEditor final : public EditorBase<ModelComponent>
{
public:
    ModelComponentEditor(const std::string& name, ModelComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

    // A copy of the scene's entry: it names the material and its inspector
    // but owns neither (the scene's list does).
    const MaterialEntry& GetMaterialEntry() const { return m_Entry; }

private:
    std::wstring m_EditPath;
    MaterialEntry m_Entry;
};

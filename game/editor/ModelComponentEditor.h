#pragma once
#include "engine/graphics/ModelComponent.h"
#include "game/editor/EditorBase.h"
#include "game/scene/MaterialEntry.h"

// A model's mesh file, material id and drawing flags. The material must be
// one of the scene's entries; any other id falls back to entry 0.
class ModelComponentEditor final : public EditorBase<ModelComponent>
{
public:
    ModelComponentEditor(const std::string& name, ModelComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

    // Runs the model's update, puts it back on entry 0 when its entry left
    // the scene, and re-meshes it after a "model" drop.
    void Update(const SceneContext& context) override;
    // The members, then the mesh: it loads while the file is read (and
    // again when the object is attached).
    void DeserializeFields(const rapidjson::Value& object) override;

    // A copy of the scene's entry: it names the material and its inspector
    // but owns neither (the scene's list does).
    const MaterialEntry& GetMaterialEntry() const { return m_Entry; }
    const std::wstring& GetEditPath() const { return m_EditPath; }
    // What "AssetFile" is written as: the path read, whether or not its mesh
    // loaded, until a dropped path gives the model its mesh.
    const std::wstring& GetWrittenPath() const { return m_PathChanged ? m_PathBeforeDrop : m_EditPath; }
    bool IsPathChanged() const { return m_PathChanged; }

private:
    static const Table Fields;

    // The scene's entry of id, else its first one; the model takes its id.
    void SelectEntry(unsigned int id);
    void SelectModelEntry() { SelectEntry(static_cast<unsigned int>(GetTarget()->GetMaterialId())); }
    static unsigned int WrittenMaterialId(const ModelComponent& model)
    {
        return static_cast<unsigned int>(model.GetMaterialId());
    }
    bool ReadAssetFile(const Field& field, const rapidjson::Value* pMember);
    bool DrawAssetFile(const Field& field);
    bool DrawMaterial(const Field& field);

    std::wstring m_EditPath;
    // The path before a drop not yet tried: what stays when the drop gives
    // no mesh.
    std::wstring m_PathBeforeDrop;
    bool m_PathChanged = false;
    MaterialEntry m_Entry;
};

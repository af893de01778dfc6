#pragma once
#include "game/editor/EditorWindow.h"
#include "game/scene/MaterialEntry.h"

#include <string>
#include <vector>

// New materials for the owner scene: made from the material registry's
// types in the window, edited there, then handed to the scene's material
// list; the scene's own materials are listed below with a Delete button
// (refused for a material that models of the scene draw with).
class MaterialEditorWindow final : public EditorWindow
{
public:
    explicit MaterialEditorWindow(FileScene* pOwner);
    // The materials and inspectors still in the window are its own.
    ~MaterialEditorWindow() override;

    void DrawContents() override;

    // An entry {id 0, "new " + type, type} with a new material and its
    // inspector; false (nothing added) for a type the registry cannot make.
    bool CreateMaterial(const std::string& type);
    // Hands entry i to the owner scene, which picks its id.
    void AddToScene(std::size_t index);
    const std::vector<MaterialEntry>& GetEditableMaterials() const { return m_Editable; }
    // Why the last Delete left its material in the scene (empty: it did not).
    const std::string& GetRefusal() const { return m_Refusal; }

    static constexpr const char* WindowName = "Material";

private:
    std::vector<MaterialEntry> m_Editable;
    std::vector<std::string> m_TypeKeys;
    bool m_HasTypeKeys = false;
    std::string m_Refusal;
};

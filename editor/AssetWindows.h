#pragma once
#include <imgui.h>
#include <imgui_internal.h>
#include <memory>
#include <string>
#include <vector>

class EditingScene;
class EditorWindow;
class GameObject;
class LevelEdits;

// The asset windows of the editor-window registry (fonts, materials,
// models, prefabs, sprites) over the level, opened from the Window menu.
// Each keeps its list in its config file under "Resources/Config/", read
// when it is first drawn and written when it is closed or the editor ends;
// its rows are dragged onto the inspectors' fields. An object a window
// reads into the level (a prefab made) is one step of the edits, selected.
class AssetWindows
{
public:
    explicit AssetWindows(LevelEdits& edits);
    // Writes the lists of the windows still open.
    ~AssetWindows();
    AssetWindows(const AssetWindows&) = delete;
    AssetWindows& operator=(const AssetWindows&) = delete;

    // The items of an open "Window" menu: one per window, ticked while open;
    // choosing one opens it (or brings it to the front).
    void DrawMenuItems(EditingScene& scene);
    // Every open window, in the frame after the panels; a window closed
    // this frame wrote its list and goes. Returns the object a window read
    // into the level this frame (null: none).
    GameObject* Draw(EditingScene& scene, float top);

    // The window of the registry key, opened; null for an unknown key.
    EditorWindow* Open(EditingScene& scene, const std::string& key);
    // The window of the key while it is open, else null.
    EditorWindow* Find(const std::string& key) const;
    // The lists of the open windows written now.
    void SaveConfigs();
    // Where the key's menu item was drawn last (screen pixels); false when
    // it was not drawn.
    bool GetMenuItem(const std::string& key, ImVec2& min, ImVec2& max) const;

private:
    struct Slot
    {
        std::string Key;
        std::string Name;
        std::unique_ptr<EditorWindow> Window; // null while closed
        bool Focus = false;
        ImRect MenuItem;
        bool MenuItemDrawn = false;
    };
    Slot* SlotOf(const std::string& key);

    LevelEdits& m_Edits;
    std::vector<Slot> m_Slots;
};

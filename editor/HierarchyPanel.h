#pragma once
#include <imgui.h>
#include <imgui_internal.h>
#include <unordered_map>

class EditingScene;
class GameObject;
class LevelEdits;

// The level's objects as a tree: a click selects, a row dragged offers the
// object ("go", as reference pickers take it) and dropped on another row
// (or on the level's row) moves it there; buttons create, duplicate and
// delete. Inactive objects are drawn dimmed; objects no file holds (the
// scene's own cameras, editor previews) are not listed.
class HierarchyPanel
{
public:
    explicit HierarchyPanel(LevelEdits& edits) : m_Edits(edits) {}

    void Draw(EditingScene& scene, const ImVec2& position, const ImVec2& size);
    // Where the object's row was drawn last (screen pixels); false when it
    // was not drawn.
    bool GetRow(const GameObject* pObject, ImVec2& min, ImVec2& max) const;
    bool GetLevelRow(ImVec2& min, ImVec2& max) const;
    void Clear()
    {
        m_Rows.clear();
        m_pReveal = nullptr;
    }
    // At the next draw the object's row is unfolded and scrolled into view
    // (an object picked in the level view).
    void Reveal(const GameObject* pObject) { m_pReveal = pObject; }

private:
    void DrawNode(EditingScene& scene, GameObject* pObject);
    void AcceptDrop(GameObject* pOnto, bool ontoLevel);

    LevelEdits& m_Edits;
    std::unordered_map<const GameObject*, ImRect> m_Rows;
    ImRect m_LevelRow;
    bool m_HasLevelRow = false;
    GameObject* m_pMoved = nullptr;
    GameObject* m_pMovedOnto = nullptr;
    bool m_MoveToLevel = false;
    const GameObject* m_pReveal = nullptr;
};

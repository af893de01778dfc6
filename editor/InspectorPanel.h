#pragma once
#include "game/json/RapidJson.h"

#include <imgui.h>
#include <string>
#include <vector>

class EditingScene;
class GameObject;
class LevelEdits;

// The selected object: its name, active flag and tag, then every inspector
// of its list drawn through Editor::Draw (one that returns true is
// discarded: its component was removed), and "Add component" with every
// type of the component registry. Each finished edit (a drag let go, a
// typed value entered) reaches the edits once.
class InspectorPanel
{
public:
    explicit InspectorPanel(LevelEdits& edits) : m_Edits(edits) {}

    void Draw(EditingScene& scene, const ImVec2& position, const ImVec2& size);
    // The top left of each inspector's panel when it was last drawn, in the
    // order of the object's list (screen pixels), and the width of the
    // panel's content.
    const std::vector<ImVec2>& GetPanelTops() const { return m_PanelTops; }
    float GetContentWidth() const { return m_ContentWidth; }
    // A new level: nothing shown is kept.
    void Clear();

private:
    void DrawObjectFields(GameObject* pObject);
    void DrawAddComponent(GameObject* pObject);
    void NoteFinishedEdit(EditingScene& scene, GameObject* pObject);

    LevelEdits& m_Edits;
    GameObject* m_pShown = nullptr;
    rapidjson::Document m_Before;
    int m_EditsSeen = 0;
    std::string m_NameEdit;
    bool m_NameActive = false;
    std::string m_Filter;
    std::vector<ImVec2> m_PanelTops;
    float m_ContentWidth = 0.0f;
};

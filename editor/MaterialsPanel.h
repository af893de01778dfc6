#pragma once
#include "game/json/RapidJson.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <string>
#include <unordered_map>
#include <vector>

class EditingScene;
class GameObject;
class LevelEdits;

// The level's post effects and materials. First the objects that hold a
// post-processing component: a click selects one, and its effects are
// edited in its inspector. Then "Add material", offering every type of the
// material registry, and each material entry drawn through
// EditorGui::MaterialEntryField (its name and its inspector) with a Remove
// button; an entry can be dragged onto a model's material field. Every change goes through the edits;
// a finished change of an entry (a drag let go, a typed value entered),
// whoever made it, is one step.
class MaterialsPanel
{
public:
    explicit MaterialsPanel(LevelEdits& edits) : m_Edits(edits) {}

    void Draw(EditingScene& scene, const ImVec2& position, const ImVec2& size);
    // What "Add material" does with a type: the new entry's id, 0 when none.
    unsigned int AddMaterial(const std::string& type);
    // The last item drawn for the entry of id (its inspector's fold arrow
    // while folded), screen pixels; false when it was not drawn.
    bool GetFoldButton(unsigned int id, ImVec2& min, ImVec2& max) const;
    // Why the last Remove was refused (empty: it was not).
    const std::string& GetMessage() const { return m_Message; }
    // A new level: nothing shown is kept.
    void Clear();

    static constexpr const char* ProcessingKey = "Processing";

private:
    void DrawAdd();
    void DrawEntries(EditingScene& scene);
    void DrawPostEffects(EditingScene& scene);
    void NoteFinishedEdits(EditingScene& scene);
    rapidjson::Document Snapshot(EditingScene& scene) const;

    LevelEdits& m_Edits;
    // Every entry as last seen with no widget held, by id ("7": {...}).
    rapidjson::Document m_Before;
    int m_EditsSeen = -1;
    std::vector<std::string> m_Types;
    std::unordered_map<unsigned int, ImRect> m_FoldButtons;
    // A new entry is scrolled into view once drawn.
    unsigned int m_ScrollTo = 0;
    std::string m_Message;
};

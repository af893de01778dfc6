/*
 * Draws the inspector window for the selected object and turns each finished edit into one undo
 * step. When the selection changes, Draw writes the object's own members into m_Before and notes
 * the edit count of m_Edits. After drawing, NoteFinishedEdit writes the members again once no
 * widget is held, and reports the pair through MembersEdited only if m_Edits did not count an edit
 * itself. Then the new write becomes m_Before, so every step starts from the state the previous
 * one ended in.
 */
#include "editor/InspectorPanel.h"

#include "editor/LevelEdits.h"
#include "editor/LevelRecord.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/editor/EditorGui.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/Editor.h"
#include "platform/imgui/ImGuiBackEnds.h"
#include "platform/strings/WideString.h"

#include <algorithm>

void InspectorPanel::Clear()
{
    // With m_pShown null, the next Draw counts any selection as new and takes a fresh m_Before.
    m_pShown = nullptr;
    m_Before.SetNull();
    m_PanelTops.clear();
    m_NameActive = false;
}

void InspectorPanel::Draw(EditingScene& scene, const ImVec2& position, const ImVec2& size)
{
    ImGui::SetNextWindowPos(position, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    m_PanelTops.clear();
    GameObject* pObject = scene.GetSelectedObject();
    // The selection is compared by address, so reselecting the same object keeps the current
    // baseline and name box state.
    if (pObject != m_pShown)
    {
        m_pShown = pObject;
        m_NameActive = false;
        m_Before.SetNull();
        if (pObject)
        {
            m_Before.SetObject();
            static_cast<rapidjson::Value&>(m_Before) =
                LevelRecord::WriteOwnMembers(scene, pObject, m_Before.GetAllocator());
        }
        // Edits counted before this point are not taken for edits of the new selection.
        m_EditsSeen = m_Edits.GetEditCount();
    }
    if (ImGui::Begin("Inspector", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoBringToFrontOnFocus))
    {
        ImGuiBackEnds::KeepStill();
        m_ContentWidth = ImGui::GetContentRegionAvail().x;
        if (!pObject)
        {
            ImGui::TextDisabled("Select an object in the hierarchy.");
        }
        else
        {
            DrawObjectFields(pObject);
            ImGui::Separator();
            std::vector<Editor*> discarded;
            if (auto* pInspectors = scene.GetInspectors(pObject))
            {
                // A copy: a Draw may remove its own entry's component.
                const std::vector<Editor*> inspectors = *pInspectors;
                for (Editor* pInspector : inspectors)
                {
                    // One entry per inspector, pushed before its Draw, so GetPanelTops()[i] is the
                    // i-th inspector of the copied list.
                    m_PanelTops.push_back(ImGui::GetCursorScreenPos());
                    if (pInspector->Draw())
                        discarded.push_back(pInspector);
                }
            }
            // Inspectors are discarded only after the loop, so the list being walked does not
            // change. m_Before is the state from before the removal, so the step spans it.
            for (Editor* pInspector : discarded)
                m_Edits.DiscardInspector(pObject, pInspector, m_Before);
            ImGui::Separator();
            DrawAddComponent(pObject);
        }
    }
    ImGui::End();
    // A Draw or the add popup may change the selection; the comparison is then skipped and the
    // next Draw takes a new baseline.
    if (pObject && scene.GetSelectedObject() == pObject)
        NoteFinishedEdit(scene, pObject);
}

void InspectorPanel::DrawObjectFields(GameObject* pObject)
{
    // The name is taken when the box is let go, as one edit.
    if (!m_NameActive)
        m_NameEdit = NarrowBytes(pObject->GetName());
    EditorGui::InputString(m_NameEdit, "Name", false);
    m_NameActive = ImGui::IsItemActive();
    // An empty name is dropped, and the box shows the object's name again on the next frame.
    if (ImGui::IsItemDeactivatedAfterEdit() && !m_NameEdit.empty())
        m_Edits.Rename(pObject, WidenBytes(m_NameEdit));
    bool active = pObject->IsActive();
    if (ImGui::Checkbox("Active", &active))
        m_Edits.SetActive(pObject, active);
    int tag = pObject->GetTag();
    if (EditorGui::TagCombo(tag, "Tag"))
        m_Edits.SetTag(pObject, tag);
}

void InspectorPanel::DrawAddComponent(GameObject* pObject)
{
    if (ImGui::Button("Add component"))
    {
        m_Filter.clear();
        ImGui::OpenPopup("AddComponent");
    }
    if (!ImGui::BeginPopup("AddComponent"))
        return;
    EditorGui::InputString(m_Filter, "Filter", false);
    std::vector<std::string> keys = ComponentRegistry::Keys();
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
    {
        // Transform is never offered, as each object already has one. The filter is a
        // case-sensitive substring match; an empty filter shows every key.
        if (key == "Transform" || (!m_Filter.empty() && key.find(m_Filter) == std::string::npos))
            continue;
        if (ImGui::Selectable(key.c_str()))
        {
            m_Edits.AddComponent(pObject, key);
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::EndPopup();
}

void InspectorPanel::NoteFinishedEdit(EditingScene& scene, GameObject* pObject)
{
    // While a widget is held the edit goes on: it is one step when let go.
    if (ImGui::IsAnyItemActive())
        return;
    rapidjson::Document now;
    now.SetObject();
    static_cast<rapidjson::Value&>(now) = LevelRecord::WriteOwnMembers(scene, pObject, now.GetAllocator());
    // Edits made through the edits themselves (a rename, an added
    // component) are known there already.
    const bool counted = m_Edits.GetEditCount() != m_EditsSeen;
    // The steps from the edit methods already hold this change, so it is not pushed a second time.
    if (!counted && !m_Before.IsNull() && now != m_Before)
        m_Edits.MembersEdited(pObject, m_Before, now);
    // The baseline moves forward even when the edit was counted, so the next comparison starts
    // from the state after that edit.
    m_Before.Swap(now);
    m_EditsSeen = m_Edits.GetEditCount();
}

/*
 * Draws the hierarchy window at a fixed place and size, and turns its clicks, buttons and drops
 * into selections on the EditingScene and changes through LevelEdits. Draw resets the per-draw row
 * map and drop state, then draws a "(level)" row and each written root through DrawNode. DrawNode
 * recurses into children, records each row's rectangle for GetRow, marks the selection, unfolds
 * the ancestors of an object waiting to be revealed, and offers each row as a drag source and drop
 * target. A drop only records what moved and where; Reparent runs after ImGui::End, once the walk
 * is over. Objects LevelRecord::IsWritten rejects are skipped with their subtrees.
 */
#include "editor/HierarchyPanel.h"

#include "editor/LevelEdits.h"
#include "editor/LevelRecord.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/editor/EditorGui.h"
#include "platform/imgui/ImGuiBackEnds.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <cstring>

void HierarchyPanel::Draw(EditingScene& scene, const ImVec2& position, const ImVec2& size)
{
    ImGui::SetNextWindowPos(position, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    // Cleared on every draw, so GetRow reports only rows from the latest draw and a past drop is
    // never applied twice.
    m_Rows.clear();
    m_HasLevelRow = false;
    m_pMoved = nullptr;
    m_pMovedOnto = nullptr;
    m_MoveToLevel = false;
    if (ImGui::Begin("Hierarchy", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoBringToFrontOnFocus))
    {
        ImGuiBackEnds::KeepStill();
        GameObject* pSelected = scene.GetSelectedObject();
        if (ImGui::Button("Create"))
            m_Edits.CreateObject(pSelected ? pSelected->GetParent() : nullptr);
        ImGui::SameLine();
        // The button is tested first so it is still drawn with no selection; a click then does
        // nothing.
        if (ImGui::Button("Duplicate") && pSelected)
            m_Edits.DuplicateObject(pSelected);
        ImGui::SameLine();
        if (ImGui::Button("Delete") && pSelected)
            m_Edits.DeleteObject(pSelected);
        ImGui::Separator();

        // The level itself: objects dropped here become roots.
        ImGui::Selectable("(level)", false);
        m_LevelRow = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        m_HasLevelRow = true;
        AcceptDrop(nullptr, true);
        // Clicking the level row clears the selection.
        if (ImGui::IsItemClicked())
            scene.SetSelectedObject(nullptr);

        const std::vector<GameObject*> roots = scene.GetRoots();
        for (GameObject* pRoot : roots)
            if (LevelRecord::IsWritten(pRoot))
                DrawNode(scene, pRoot);
    }
    ImGui::End();
    if (m_pMoved)
        m_Edits.Reparent(m_pMoved, m_MoveToLevel ? nullptr : m_pMovedOnto);
}

void HierarchyPanel::DrawNode(EditingScene& scene, GameObject* pObject)
{
    ImGuiTreeNodeFlags flags =
        ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick | ImGuiTreeNodeFlags_SpanAvailWidth;
    const std::vector<GameObject*>& children = pObject->GetChildren();
    // A node whose children are all unwritten gets no arrow.
    if (std::none_of(children.begin(), children.end(), LevelRecord::IsWritten))
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (scene.GetSelectedObject() == pObject)
        flags |= ImGuiTreeNodeFlags_Selected;
    const bool inactive = !pObject->IsActive();
    if (inactive)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // Names are the file's bytes (UTF-8), as ImGui draws them.
    const std::string name = NarrowBytes(pObject->GetName());
    // Unfolds every ancestor of the object to reveal, but not the object itself.
    if (m_pReveal && m_pReveal != pObject && EditingScene::Contains(pObject, m_pReveal))
        ImGui::SetNextItemOpen(true);
    const bool open = ImGui::TreeNodeEx(static_cast<const void*>(pObject), flags, "%s", name.c_str());
    if (inactive)
        ImGui::PopStyleColor();
    m_Rows[pObject] = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    // The request is dropped only once the row is drawn and centred; an object that never gets
    // drawn keeps it pending until Clear.
    if (pObject == m_pReveal)
    {
        ImGui::SetScrollHereY(0.5f);
        m_pReveal = nullptr;
    }
    // A click on the arrow only toggles the node and does not select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        scene.SetSelectedObject(pObject);
    if (ImGui::BeginDragDropSource())
    {
        EditorGui::SetGameObjectPayload(pObject);
        ImGui::TextUnformatted(name.c_str());
        ImGui::EndDragDropSource();
    }
    AcceptDrop(pObject, false);
    if (open)
    {
        // The children are iterated over a copy while the recursion draws them.
        const std::vector<GameObject*> drawn = children;
        for (GameObject* pChild : drawn)
            if (LevelRecord::IsWritten(pChild))
                DrawNode(scene, pChild);
        ImGui::TreePop();
    }
}

void HierarchyPanel::AcceptDrop(GameObject* pOnto, bool ontoLevel)
{
    if (!ImGui::BeginDragDropTarget())
        return;
    if (const ImGuiPayload* pPayload = ImGui::AcceptDragDropPayload(EditorGui::GameObjectPayload))
    {
        // Only a payload exactly one pointer wide is taken, and the pointer is copied bytewise out
        // of the payload buffer.
        if (pPayload->DataSize == static_cast<int>(sizeof(GameObject*)))
        {
            GameObject* pDropped = nullptr;
            std::memcpy(&pDropped, pPayload->Data, sizeof pDropped);
            // Carried out after the tree is drawn: not while it is walked.
            m_pMoved = pDropped;
            m_pMovedOnto = pOnto;
            m_MoveToLevel = ontoLevel;
        }
    }
    ImGui::EndDragDropTarget();
}

bool HierarchyPanel::GetRow(const GameObject* pObject, ImVec2& min, ImVec2& max) const
{
    const auto it = m_Rows.find(pObject);
    if (it == m_Rows.end())
        return false;
    min = it->second.Min;
    max = it->second.Max;
    return true;
}

bool HierarchyPanel::GetLevelRow(ImVec2& min, ImVec2& max) const
{
    // The rectangle is filled in even when the row was not drawn, so callers must check the
    // result.
    min = m_LevelRow.Min;
    max = m_LevelRow.Max;
    return m_HasLevelRow;
}

/*
 * Draws the Materials window and turns what happens in it into LevelEdits calls. Each frame lists
 * the objects holding a post-processing inspector, then the add combo, the last message and the
 * material entries. The entry widgets edit a copy of the scene's materials. Renames go straight to
 * the edits. Other changes are found afterwards by NoteFinishedEdits, which compares a JSON
 * snapshot taken while no widget is held with the one before it. Each changed id is reported as
 * one MaterialEdited. Changes the edits made themselves are recognised by the edit count
 * m_EditsSeen, so they are not reported a second time.
 */
#include "editor/MaterialsPanel.h"

#include "editor/JsonMerge.h"
#include "editor/LevelEdits.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/editor/EditorGui.h"
#include "game/registry/Editor.h"
#include "game/registry/MaterialRegistry.h"
#include "game/scene/MaterialEntry.h"
#include "platform/imgui/ImGuiBackEnds.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
// The match is by inspector name only; an object without inspectors gives null and counts as none.
bool HoldsProcessing(EditingScene& scene, const GameObject* pObject)
{
    if (const auto* pInspectors = scene.GetInspectors(pObject))
        for (const Editor* pInspector : *pInspectors)
            if (pInspector->GetName() == MaterialsPanel::ProcessingKey)
                return true;
    return false;
}

void CollectProcessing(EditingScene& scene, GameObject* pObject, std::vector<GameObject*>& found)
{
    // An unnamed object is skipped together with everything below it.
    if (pObject->GetName().empty())
        return;
    if (HoldsProcessing(scene, pObject))
        found.push_back(pObject);
    for (GameObject* pChild : pObject->GetChildren())
        CollectProcessing(scene, pChild, found);
}
}

void MaterialsPanel::Clear()
{
    // With no baseline, the next NoteFinishedEdits reports nothing and only takes a fresh
    // snapshot.
    m_Before.SetNull();
    m_EditsSeen = -1;
    m_FoldButtons.clear();
    m_Message.clear();
}

unsigned int MaterialsPanel::AddMaterial(const std::string& type)
{
    m_Message.clear();
    const unsigned int id = m_Edits.AddMaterial(type);
    // Set even when nothing was made; it is then 0.
    m_ScrollTo = id;
    if (id == 0)
        m_Message = "No material of the type " + type + " could be made";
    return id;
}

bool MaterialsPanel::GetFoldButton(unsigned int id, ImVec2& min, ImVec2& max) const
{
    // Rectangles come from the last Draw only, which clears them first, so an entry not drawn in
    // that frame is not found.
    const auto it = m_FoldButtons.find(id);
    if (it == m_FoldButtons.end())
        return false;
    min = it->second.Min;
    max = it->second.Max;
    return true;
}

void MaterialsPanel::Draw(EditingScene& scene, const ImVec2& position, const ImVec2& size)
{
    ImGui::SetNextWindowPos(position, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    // Cleared before Begin, so a frame that skips the window body leaves no stale rectangles.
    m_FoldButtons.clear();
    if (ImGui::Begin("Materials", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoBringToFrontOnFocus))
    {
        ImGuiBackEnds::KeepStill();
        // The post effects first: a line or two above a long list.
        DrawPostEffects(scene);
        ImGui::Separator();
        DrawAdd();
        if (!m_Message.empty())
            ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.4f, 1.0f), "%s", m_Message.c_str());
        DrawEntries(scene);
    }
    ImGui::End();
    // Runs after End, and runs also when the window body was skipped.
    NoteFinishedEdits(scene);
}

void MaterialsPanel::DrawAdd()
{
    // The registries are filled before main and never change.
    if (m_Types.empty())
    {
        // Fetched and sorted once, so the combo lists the types alphabetically.
        m_Types = MaterialRegistry::Keys();
        std::sort(m_Types.begin(), m_Types.end());
    }
    if (ImGui::BeginCombo("##add", "Add material", ImGuiComboFlags_HeightLarge))
    {
        for (const std::string& type : m_Types)
            if (ImGui::Selectable(type.c_str()))
                AddMaterial(type);
        ImGui::EndCombo();
    }
}

void MaterialsPanel::DrawEntries(EditingScene& scene)
{
    // A copy: an inspector drawn here must not see the list move under it.
    std::vector<MaterialEntry> entries = scene.GetMaterials();
    // The removal waits until after the loop so the list is not changed while it is drawn. An id
    // of 0 means no removal.
    unsigned int removed = 0;
    std::string removedName;
    for (MaterialEntry& entry : entries)
    {
        // Entries without an inspector are built in: shown greyed, with no Remove button, no
        // fields and no drag.
        if (!entry.Editor)
        {
            ImGui::TextDisabled("%u: %s (built in)", entry.Id, entry.Name.c_str());
            continue;
        }
        // Scoped by id, so entries with equal labels still get distinct widget ids.
        ImGui::PushID(static_cast<int>(entry.Id));
        ImGui::Separator();
        ImGui::Text("%u: %s", entry.Id, entry.Type.c_str());
        ImGui::SameLine();
        if (ImGui::SmallButton("Remove"))
        {
            removed = entry.Id;
            removedName = entry.Name;
        }
        ImGui::BeginGroup();
        // Kept before the field to tell whether the field renamed the entry.
        const std::string name = entry.Name;
        EditorGui::MaterialEntryField(entry);
        // The rectangle of the last item MaterialEntryField drew for this entry.
        m_FoldButtons[entry.Id] = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        if (entry.Name != name)
            m_Edits.SetMaterialName(entry.Id, entry.Name);
        ImGui::EndGroup();
        if (entry.Id == m_ScrollTo)
        {
            // A ratio of 1 puts this point at the bottom of the view. The request is cleared so it
            // scrolls only once.
            ImGui::SetScrollHereY(1.0f);
            m_ScrollTo = 0;
        }
        // The entry's last item may have no id, so the flag is needed for the drag to start from
        // it.
        if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
        {
            EditorGui::SetMaterialPayload(entry);
            ImGui::TextUnformatted(entry.Name.c_str());
            ImGui::EndDragDropSource();
        }
        ImGui::PopID();
    }
    if (removed != 0)
    {
        const std::string reason = m_Edits.RemoveMaterial(removed);
        // Cleared on success, so an old refusal does not linger.
        m_Message = reason.empty() ? std::string() : "Cannot remove " + removedName + ": " + reason;
    }
}

void MaterialsPanel::DrawPostEffects(EditingScene& scene)
{
    ImGui::TextUnformatted("Post effects, in the inspector of:");
    std::vector<GameObject*> holders;
    // Each root tree is walked, so holders anywhere below a named chain are found.
    for (GameObject* pRoot : scene.GetRoots())
        CollectProcessing(scene, pRoot, holders);
    for (GameObject* pObject : holders)
    {
        const std::string name = NarrowBytes(pObject->GetName());
        ImGui::PushID(static_cast<const void*>(pObject));
        if (ImGui::Selectable(name.c_str(), scene.GetSelectedObject() == pObject))
            scene.SetSelectedObject(pObject);
        ImGui::PopID();
    }
    if (holders.empty())
    {
        ImGui::TextDisabled("No object holds them.");
        if (ImGui::Button("Add a post-processing object"))
        {
            // A new object, its name and its component, each made through the edits.
            GameObject* pObject = m_Edits.CreateObject(nullptr);
            m_Edits.Rename(pObject, L"PostProcessing");
            m_Edits.AddComponent(pObject, ProcessingKey);
        }
    }
}

rapidjson::Document MaterialsPanel::Snapshot(EditingScene& scene) const
{
    // An object keyed by decimal id, for example "7", holding MaterialJson. Built-in entries are
    // left out, so they are never compared.
    rapidjson::Document entries;
    entries.SetObject();
    JsonAllocator& allocator = entries.GetAllocator();
    for (const MaterialEntry& entry : scene.GetMaterials())
    {
        if (!entry.Editor)
            continue;
        const std::string id = std::to_string(entry.Id);
        entries.AddMember(rapidjson::Value(id.c_str(), static_cast<rapidjson::SizeType>(id.size()), allocator),
                          m_Edits.MaterialJson(entry.Id, allocator), allocator);
    }
    return entries;
}

void MaterialsPanel::NoteFinishedEdits(EditingScene& scene)
{
    // While a widget is held the edit goes on: it is one step when let go.
    if (ImGui::IsAnyItemActive())
        return;
    rapidjson::Document now = Snapshot(scene);
    // Changes made through the edits themselves are steps already.
    if (m_EditsSeen == m_Edits.GetEditCount() && m_Before.IsObject())
    {
        // Null stands for an entry that did not exist before or no longer exists.
        const rapidjson::Value none;
        for (const auto& before : std::as_const(m_Before).GetObject())
        {
            // Entries that existed before: each one changed or gone is reported with its old value
            // and its new value, or null.
            const rapidjson::Value* pNow = JsonMerge::Find(now, before.name);
            if (!pNow || *pNow != before.value)
                m_Edits.MaterialEdited(static_cast<unsigned int>(std::strtoul(before.name.GetString(), nullptr, 10)),
                                       before.value, pNow ? *pNow : none);
        }
        // Entries new since the snapshot are reported as going from null to their value.
        for (const auto& entry : std::as_const(now).GetObject())
            if (!JsonMerge::Find(m_Before, entry.name))
                m_Edits.MaterialEdited(static_cast<unsigned int>(std::strtoul(entry.name.GetString(), nullptr, 10)),
                                       none, entry.value);
    }
    // The snapshot becomes the baseline by swapping, without a copy.
    m_Before.Swap(now);
    m_EditsSeen = m_Edits.GetEditCount();
}

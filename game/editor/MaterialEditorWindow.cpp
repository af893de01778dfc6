/*
 * Builds new materials and hands them to the owner scene. The menu bar adds one entry per chosen
 * registry type to m_Editable, which this window owns; an Add Material press moves that entry into
 * the scene through AddToScene once the row loop ends. Below, a copy of the scene's materials is
 * drawn each frame: renames go back to the scene by id, entries drag as material payloads, and
 * Delete removes a material only when ComponentEditing::MaterialInUse returns an empty reason.
 */
#include "game/editor/MaterialEditorWindow.h"

#include "game/editor/ComponentEditing.h"
#include "game/editor/EditorGui.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/scene/FileScene.h"
#include "game/scene/SceneMaterials.h"

#include <imgui.h>

MaterialEditorWindow::MaterialEditorWindow(FileScene* pOwner)
    : EditorWindow(pOwner, WindowName, false, ImGuiWindowFlags_MenuBar)
{
}

// Only entries still in m_Editable are freed here; AddToScene has already taken the others out of
// the vector.
MaterialEditorWindow::~MaterialEditorWindow()
{
    for (MaterialEntry& entry : m_Editable)
    {
        // The inspector points at the material: it goes first.
        delete entry.Editor;
        SceneMaterials::Destroy(entry.Material);
    }
}

bool MaterialEditorWindow::CreateMaterial(const std::string& type)
{
    MaterialEntry entry;
    entry.Name = "new " + type;
    entry.Type = type;
    entry.Material = MaterialRegistry::Create(type);
    // A failed creation returns before any inspector is made, so the list never holds an entry
    // without a material.
    if (!entry.Material)
        return false;
    entry.Editor = EditorRegistry::CreateEditor(type, entry.Material);
    m_Editable.push_back(entry);
    return true;
}

void MaterialEditorWindow::AddToScene(std::size_t index)
{
    if (index >= m_Editable.size())
        return;
    // Copied before the erase, which would leave a reference into the vector dangling.
    const MaterialEntry entry = m_Editable[index];
    m_Editable.erase(m_Editable.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_pOwner)
    {
        m_pOwner->AddMaterial(entry);
        return;
    }
    // With no owner scene nobody else holds the entry, so it is freed here.
    delete entry.Editor;
    SceneMaterials::Destroy(entry.Material);
}

void MaterialEditorWindow::DrawContents()
{
    if (ImGui::BeginMenuBar())
    {
        if (ImGui::BeginMenu("Create Material"))
        {
            // The registries are filled before main and never change.
            if (!m_HasTypeKeys)
            {
                m_TypeKeys = MaterialRegistry::Keys();
                m_HasTypeKeys = true;
            }
            for (const std::string& type : m_TypeKeys)
                if (ImGui::MenuItem(type.c_str()))
                    CreateMaterial(type);
            ImGui::EndMenu();
        }
        ImGui::EndMenuBar();
    }

    ImGui::TextUnformatted("Editable Materials:");
    // Changes to either list wait until its loop has ended.
    std::size_t addAt = m_Editable.size();
    // addAt starts at size() as a "none" mark: with 3 entries it stays 3 unless a button sets 0, 1
    // or 2.
    for (std::size_t i = 0; i < m_Editable.size(); ++i)
    {
        // The index keeps the repeated "Add Material" labels apart as distinct ImGui ids.
        ImGui::PushID(static_cast<int>(i));
        ImGui::Text("Material %zu", i);
        ImGui::SameLine();
        if (ImGui::Button("Add Material"))
            addAt = i;
        EditorGui::MaterialEntryField(m_Editable[i]);
        ImGui::PopID();
    }
    if (addAt < m_Editable.size())
        AddToScene(addAt);

    ImGui::Spacing();
    ImGui::TextUnformatted("Saved Materials:");
    if (!m_pOwner)
        return;
    // A copy: an inspector drawn here must not see the list move under it.
    std::vector<MaterialEntry> saved = m_pOwner->GetMaterials();
    bool deleteRequested = false;
    // Read only when deleteRequested is set, since 0 can also be a real id.
    unsigned int deleteId = 0;
    for (std::size_t i = 0; i < saved.size(); ++i)
    {
        MaterialEntry& entry = saved[i];
        if (!entry.Editor)
            continue; // the built-in default has no inspector
        ImGui::PushID(static_cast<int>(i));
        ImGui::BeginGroup();
        ImGui::Text("Material %zu", i);
        ImGui::SameLine();
        if (ImGui::Button("Delete"))
        {
            deleteRequested = true;
            deleteId = entry.Id;
        }
        // `saved` is a copy, so a rename made in the field is lost unless it is sent back to the
        // scene by id.
        const std::string name = entry.Name;
        EditorGui::MaterialEntryField(entry);
        if (entry.Name != name)
            m_pOwner->SetMaterialName(entry.Id, entry.Name);
        ImGui::EndGroup();
        if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
        {
            EditorGui::SetMaterialPayload(entry);
            ImGui::TextUnformatted(entry.Name.c_str());
            ImGui::EndDragDropSource();
        }
        ImGui::PopID();
    }
    if (deleteRequested)
    {
        // The scene's models keep a pointer to their material: one that
        // draws with it must be given another first.
        m_Refusal = ComponentEditing::MaterialInUse(m_pOwner->GetRoots(), deleteId);
        if (m_Refusal.empty())
            m_pOwner->RemoveMaterial(deleteId);
        else
            m_Refusal = "Material " + std::to_string(deleteId) + " stays: " + m_Refusal;
    }
    // The message stays on later frames until the next Delete press sets m_Refusal again.
    if (!m_Refusal.empty())
        ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.4f, 1.0f), "%s", m_Refusal.c_str());
}

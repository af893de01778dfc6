/*
 * Saves the owner scene's selected object as a prefab file, keeps the list of prefab paths and
 * makes instances of them in the owner scene. DrawContents offers the save box only for an
 * EditingScene owner with a selection, then draws the rows with Create and Delete buttons.
 * Instantiate loads the file's "GameObject" member through the owner under a random id offset. It
 * then reports and empties the pending references and sets the offset back to zero.
 */
#include "game/editor/PrefabEditorWindow.h"

#include "engine/core/Logger.h"
#include "engine/core/RandomId.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/editor/EditorFiles.h"
#include "game/editor/EditorGui.h"
#include "game/json/AssetPaths.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/scene/FileScene.h"
#include "game/scene/ReferenceReport.h"
#include "game/scene/SceneDocument.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <imgui.h>

PrefabEditorWindow::PrefabEditorWindow(FileScene* pOwner) : PathListWindow(pOwner, WindowName, JsonKey, DefaultFolder)
{
}

bool PrefabEditorWindow::Accepts(std::wstring_view path) const { return IsJsonFile(path, false); }

void PrefabEditorWindow::DrawContents()
{
    // Any other owner, or no selection, shows only the list.
    auto* pEditing = dynamic_cast<EditingScene*>(m_pOwner);
    if (GameObject* pSelected = pEditing ? pEditing->GetSelectedObject() : nullptr)
    {
        ImGui::Text("Save %s to:", NarrowBytes(pSelected->GetName()).c_str());
        EditorGui::InputWideString(m_NewPath, "##Path", false);
        const bool exists = IsJsonFile(m_NewPath, false);
        ImGui::SameLine();
        // m_NewPath goes back to the folder only after the path passes IsJsonFile with true and
        // SavePrefab reports success.
        if (ImGui::Button(exists ? "Overwrite" : "Save") && IsJsonFile(m_NewPath, true) &&
            SavePrefab(pSelected, m_NewPath))
        {
            // Listed once, however often it is saved over.
            if (std::find(m_Paths.begin(), m_Paths.end(), m_NewPath) == m_Paths.end())
                m_Paths.push_back(m_NewPath);
            m_NewPath = m_DefaultFolder;
        }
        ImGui::Spacing();
    }
    ImGui::TextUnformatted("Prefabs");
    // Carried out after the loop: the rows are not changed while drawn.
    std::size_t deleteAt = m_Paths.size();
    std::size_t createAt = m_Paths.size();
    for (std::size_t i = 0; i < m_Paths.size(); ++i)
    {
        // There is no PushID here; the index suffix keeps each row's box and buttons distinct, as
        // in "Create##0" and "Create##1".
        const std::string index = std::to_string(i);
        ImGui::BeginGroup();
        std::wstring shown = m_Paths[i];
        EditorGui::InputWideString(shown, "##" + index, true);
        // The row is dragged through the disabled box (see PathListWindow).
        ImGui::SetItemAllowOverlap();
        ImGui::EndGroup();
        if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
        {
            // Prefab references take narrow paths: offered as they will be read.
            EditorGui::SetPathPayload(EditorGui::PrefabPayload, WidenBytes(NarrowBytes(m_Paths[i])));
            ImGui::TextUnformatted(NarrowBytes(m_Paths[i]).c_str());
            ImGui::EndDragDropSource();
        }
        ImGui::SameLine();
        if (ImGui::Button(("Create##" + index).c_str()))
            createAt = i;
        ImGui::SameLine();
        if (ImGui::Button(("Delete##" + index).c_str()))
            deleteAt = i;
    }
    // Create runs before the erase, so a chosen index still names the path it was clicked on.
    if (createAt < m_Paths.size())
        Instantiate(m_Paths[createAt]);
    if (deleteAt < m_Paths.size())
        m_Paths.erase(m_Paths.begin() + static_cast<std::ptrdiff_t>(deleteAt));
}

GameObject* PrefabEditorWindow::Instantiate(const std::wstring& path)
{
    if (!m_pOwner)
        return nullptr;
    const std::string narrowPath = NarrowBytes(path);
    PendingReferences::SetIdOffset(GenerateRandomId());
    GameObject* pObject = nullptr;
    // A file without an object (or no file at all) gives no instance.
    rapidjson::Document document;
    // A missing or unparsable file leaves pObject null; the offset is still reset below.
    if (IsJsonFile(path, false) && SceneDocument::Parse(SceneDocument::ReadFile(narrowPath), document, path))
    {
        const rapidjson::Value* pDescription = JsonFindMember(document, "GameObject");
        if (pDescription && pDescription->IsObject())
            pObject = m_pOwner->LoadGameObject(*pDescription, nullptr, false);
        else
            Logger::LogWarning(L"Prefab " + path + L" holds no \"GameObject\" object: nothing made");
    }
    // The instance's references resolve within the instance.
    ReferenceReport::Tell(path, PendingReferences::Drain());
    PendingReferences::SetIdOffset(0);
    return pObject;
}

bool PrefabEditorWindow::SavePrefab(GameObject* pObject, const std::wstring& path)
{
    // The path is checked here as well as in DrawContents, so callers of this public method get
    // the same test.
    if (!EditorFiles::IsSafeAssetPath(path) || !IsJsonFile(path, true))
    {
        Logger::LogWarning(L"Prefab not saved: " + path + L" is not a relative .json path inside the project");
        return false;
    }
    rapidjson::Document document(rapidjson::kObjectType);
    // Without an owner or an object, the document stays an empty object and is still written.
    if (m_pOwner && pObject)
        m_pOwner->SaveGameObject(document, pObject, document.GetAllocator());
    return EditorFiles::WriteWholeFile(NarrowBytes(path), JsonToString(document));
}

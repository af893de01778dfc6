/*
 * Holds a list of wide paths filtered by the derived window's Accepts check. The list is loaded
 * from every string member of a config object, and each path is saved under the one JSON key.
 * DrawPathRows shows the rows read-only and lets each be deleted, moved or dragged out as a
 * payload. It adds paths typed into the new-path box or dropped on the add button. The new-path
 * box starts at the default folder and goes back to it after each accepted add.
 */
#include "game/editor/PathListWindow.h"

#include "game/editor/EditorGui.h"
#include "game/json/JsonHelpers.h"
#include "platform/strings/WideString.h"

#include <cstring>
#include <imgui.h>
#include <utility>

// m_NewPath copies m_DefaultFolder, which works only because m_DefaultFolder is declared before it
// in the class and so is built first.
PathListWindow::PathListWindow(FileScene* pOwner, const std::string& name, std::string jsonKey,
                               std::wstring defaultFolder)
    : EditorWindow(pOwner, name, true, 0),
      m_DefaultFolder(std::move(defaultFolder)),
      m_NewPath(m_DefaultFolder),
      m_JsonKey(std::move(jsonKey))
{
}

void PathListWindow::Deserialize(const rapidjson::Value& document)
{
    // Another root or a member of another type is skipped, never asserted on.
    if (!document.IsObject())
        return;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it)
    {
        if (!it->value.IsString())
            continue;
        const char* pText = it->value.GetString();
        // strnlen stops at an embedded NUL, so a three-byte value "a\0b" yields only "a".
        const std::size_t length = strnlen(pText, it->value.GetStringLength());
        // Nothing is cleared first: read paths are appended to the current list, and paths failing
        // Accepts are dropped without a message.
        AddPath(WidenBytes(std::string_view(pText, length)));
    }
}

void PathListWindow::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    for (const std::wstring& path : m_Paths)
        JsonWriteWideString(path, m_JsonKey, object, allocator);
}

bool PathListWindow::AddPath(const std::wstring& path)
{
    if (!Accepts(path))
        return false;
    m_Paths.push_back(path);
    return true;
}

void PathListWindow::DrawPathRows(const std::string& label, const char* payloadType, bool dropOnAdd)
{
    enum class Action
    {
        None,
        Delete,
        Up,
        Down
    };
    // Carried out after the loop: the rows are not changed while drawn.
    Action action = Action::None;
    std::size_t target = 0;
    for (std::size_t i = 0; i < m_Paths.size(); ++i)
    {
        ImGui::PushID(static_cast<int>(i));
        ImGui::BeginGroup();
        // Half the width, so the row's buttons stay in view.
        ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
        std::wstring shown = m_Paths[i];
        EditorGui::InputWideString(shown, label, true);
        // The disabled box still takes the hover: without leave to overlap
        // it, the row's drag source would never see the pointer.
        ImGui::SetItemAllowOverlap();
        ImGui::PopItemWidth();
        ImGui::EndGroup();
        if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
        {
            EditorGui::SetPathPayload(payloadType, m_Paths[i]);
            ImGui::TextUnformatted(NarrowBytes(m_Paths[i]).c_str());
            ImGui::EndDragDropSource();
        }
        ImGui::SameLine();
        if (ImGui::Button("Delete"))
        {
            action = Action::Delete;
            target = i;
        }
        // Up exists only from the second row and Down only before the last, so the swaps below
        // stay in range.
        if (i > 0)
        {
            ImGui::SameLine();
            if (ImGui::Button("Up"))
            {
                action = Action::Up;
                target = i;
            }
        }
        if (i + 1 < m_Paths.size())
        {
            ImGui::SameLine();
            if (ImGui::Button("Down"))
            {
                action = Action::Down;
                target = i;
            }
        }
        ImGui::PopID();
    }
    switch (action)
    {
    case Action::Delete: m_Paths.erase(m_Paths.begin() + static_cast<std::ptrdiff_t>(target)); break;
    case Action::Up: std::swap(m_Paths[target], m_Paths[target - 1]); break;
    case Action::Down: std::swap(m_Paths[target], m_Paths[target + 1]); break;
    case Action::None: break;
    }

    EditorGui::InputWideString(m_NewPath, "New " + label, false);
    // AddPath runs only when the button is pressed; a rejected path stays in the box to be
    // corrected.
    if (ImGui::Button(("Add " + label).c_str()) && AddPath(m_NewPath))
        m_NewPath = m_DefaultFolder;
    if (dropOnAdd)
    {
        std::wstring dropped;
        if (EditorGui::PathDropTarget(dropped, payloadType))
            AddPath(dropped);
    }
}

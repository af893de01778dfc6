/*
 * Draws the editor's main menu bar and its three modal dialogs, and turns menu clicks into
 * EditorHost commands. New and Open go through Guard, which runs them at once when the level is
 * clean and otherwise stores them as the pending action and raises a flag. DrawDialogs, called
 * later in the frame, turns that flag and the Save As and error flags into ImGui popups. The
 * unsaved-changes popup runs the pending action after a successful Save or after "Don't save", and
 * clears it on any answer. While playing, File, Edit and Window are disabled and only Stop can be
 * chosen.
 */
#include "editor/FileMenu.h"

#include "editor/AssetWindows.h"
#include "editor/EditorHost.h"
#include "editor/HostScene.h"
#include "game/editor/EditorGui.h"
#include "platform/imgui/ImGuiBackEnds.h"

#include <algorithm>
#include <filesystem>
#include <imgui.h>
#include <system_error>

namespace
{
constexpr const char* UnsavedTitle = "Unsaved changes";
constexpr const char* SaveAsTitle = "Save level as";
constexpr const char* ErrorTitle = "Save failed";
}

// Collects the .json regular files in Resources/Scenes as prefixed paths; the error_code overloads
// mean a missing folder, or an error on any entry, ends the walk with what was gathered instead of
// throwing.
std::vector<std::string> FileMenu::LevelFiles()
{
    std::vector<std::string> levels;
    std::error_code error;
    for (std::filesystem::directory_iterator it("Resources/Scenes", error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".json" && it->is_regular_file(error))
            levels.push_back("Resources/Scenes/" + it->path().filename().string());
    // Plain byte order, so "Resources/Scenes/B.json" comes before "Resources/Scenes/a.json"
    // because upper case sorts first.
    std::sort(levels.begin(), levels.end());
    return levels;
}

float FileMenu::Draw()
{
    // Stays 0 when the bar could not be begun, and that value is returned as the bar's height.
    float height = 0.0f;
    if (!ImGui::BeginMainMenuBar())
        return height;
    ImGuiBackEnds::KeepStill();
    height = ImGui::GetWindowSize().y;
    const bool playing = m_Host.IsPlaying();
    if (ImGui::BeginMenu("File", !playing))
    {
        if (ImGui::MenuItem("New"))
            Guard(Action::New);
        if (ImGui::BeginMenu("Open"))
        {
            // The folder is read again only when the submenu opens, not on every frame, so files
            // added on disk appear the next time it opens.
            if (ImGui::IsWindowAppearing())
                m_Levels = LevelFiles();
            for (const std::string& level : m_Levels)
                if (ImGui::MenuItem(level.c_str()))
                    Guard(Action::Open, level);
            ImGui::EndMenu();
        }
        // Save is not guarded; the "Ctrl+S" text is only displayed by MenuItem and binds no key.
        if (ImGui::MenuItem("Save", "Ctrl+S"))
            m_Host.Save();
        if (ImGui::MenuItem("Save As..."))
            AskSaveAs();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit", !playing))
    {
        // Greyed out when LevelEdits reports nothing to undo, and likewise for Redo below.
        if (ImGui::MenuItem("Undo", "Ctrl+Z", false, m_Host.GetEdits().CanUndo()))
            m_Host.Undo();
        if (ImGui::MenuItem("Redo", "Ctrl+Y", false, m_Host.GetEdits().CanRedo()))
            m_Host.Redo();
        ImGui::EndMenu();
    }
    const bool windowMenu = ImGui::BeginMenu("Window", !playing);
    // Taken right after BeginMenu, so the rectangle is the menu's title, and it is stored whether
    // the menu opened or not.
    m_WindowMenu = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    if (windowMenu)
    {
        m_Host.GetAssetWindows().DrawMenuItems(*m_Host.GetScene());
        ImGui::EndMenu();
    }
    if (ImGui::MenuItem(playing ? "Stop" : "Play", "F5"))
    {
        if (playing)
            m_Host.Stop();
        else
            m_Host.Play();
    }
    ImGui::EndMainMenuBar();
    return height;
}

void FileMenu::AskSaveAs()
{
    // A level without a path is offered a default name; otherwise its current path is prefilled.
    m_SaveAsPath = m_Host.GetLevelPath().empty() ? "Resources/Scenes/NewLevel.json" : m_Host.GetLevelPath();
    m_ShowSaveAs = true;
}

void FileMenu::Guard(Action action, const std::string& path)
{
    if (!m_Host.HasUnsavedChanges())
    {
        Run(action, path);
        return;
    }
    // Only one action can wait: a second Guard before the answer replaces the first.
    m_Pending = action;
    m_PendingPath = path;
    m_AskPending = true;
}

void FileMenu::Run(Action action, const std::string& path)
{
    switch (action)
    {
    case Action::New: m_Host.New(); break;
    case Action::Open: m_Host.Open(path); break;
    case Action::Close: m_Host.CloseNow(); break;
    case Action::None: break;
    }
}

void FileMenu::DrawDialogs()
{
    const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    if (m_AskPending)
    {
        // Each flag opens its popup once and is then cleared, so the popup is not reopened on
        // every frame.
        ImGui::OpenPopup(UnsavedTitle);
        m_AskPending = false;
    }
    if (m_ShowSaveAs)
    {
        ImGui::OpenPopup(SaveAsTitle);
        m_ShowSaveAs = false;
    }
    if (m_ShowError)
    {
        ImGui::OpenPopup(ErrorTitle);
        m_ShowError = false;
    }

    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal(UnsavedTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::Text("%s has changes that are not saved.", m_Host.GetLevelName().c_str());
        // Read into locals before any button can run the action.
        const Action action = m_Pending;
        const std::string path = m_PendingPath;
        bool done = false;
        if (ImGui::Button("Save"))
        {
            done = true;
            // When Save fails, the action is not run, but the popup still closes and the action is
            // dropped.
            if (m_Host.Save())
                Run(action, path);
        }
        ImGui::SameLine();
        if (ImGui::Button("Don't save"))
        {
            done = true;
            Run(action, path);
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel"))
            done = true;
        if (done)
        {
            // Clearing the action is what makes IsAsking false again.
            m_Pending = Action::None;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }

    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal(SaveAsTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::TextUnformatted("Levels are saved below Resources/.");
        ImGui::SetNextItemWidth(420.0f);
        EditorGui::InputString(m_SaveAsPath, "Path", false);
        if (ImGui::Button("Save"))
        {
            // The popup closes whether SaveAs succeeds or not.
            ImGui::CloseCurrentPopup();
            m_Host.SaveAs(m_SaveAsPath);
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel"))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }

    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal(ErrorTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::TextUnformatted(m_Host.GetMessage().c_str());
        ImGui::TextUnformatted("The file on disk is as it was; the edits are kept.");
        if (ImGui::Button("OK"))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

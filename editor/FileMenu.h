#pragma once
#include <imgui.h>
#include <imgui_internal.h>
#include <string>
#include <vector>

class EditorHost;

// The main menu bar (File: New, Open, Save, Save As; Edit: Undo, Redo;
// Window: the asset windows; Play) and its dialogs: the level list, the path to save as, the question
// before changes are lost, and a failed save's reason.
class FileMenu
{
public:
    explicit FileMenu(EditorHost& host) : m_Host(host) {}

    // The menu bar; returns its height.
    float Draw();
    // The dialogs, once per frame after the panels.
    void DrawDialogs();

    void AskSaveAs();
    // What waits for an answer while the level has unsaved changes.
    enum class Action
    {
        None,
        New,
        Open,
        Close
    };
    // Runs action at once when nothing would be lost, else asks first.
    void Guard(Action action, const std::string& path = {});
    void ShowError() { m_ShowError = true; }
    bool IsAsking() const { return m_Pending != Action::None; }
    // Where the Window menu's title was drawn last (screen pixels).
    const ImRect& GetWindowMenu() const { return m_WindowMenu; }

    // The levels under "Resources/Scenes/", sorted.
    static std::vector<std::string> LevelFiles();

private:
    void Run(Action action, const std::string& path);

    EditorHost& m_Host;
    Action m_Pending = Action::None;
    std::string m_PendingPath;
    bool m_AskPending = false;
    bool m_ShowSaveAs = false;
    bool m_ShowError = false;
    std::string m_SaveAsPath;
    std::vector<std::string> m_Levels;
    ImRect m_WindowMenu;
};

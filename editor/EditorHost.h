#pragma once
#include "editor/FileMenu.h"
#include "editor/HierarchyPanel.h"
#include "editor/InspectorPanel.h"
#include "editor/LevelEdits.h"
#include "editor/LevelRecord.h"
#include "editor/LevelView.h"
#include "editor/MaterialsPanel.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class AssetWindows;
class EditorCamera;
class HostScene;
class PlayScene;
struct ImGuiContext;

// The editing host: one ImGui context over the game's window (Dear ImGui's
// own SDL2 and OpenGL 3 back ends, in platform/imgui), the level in a
// HostScene drawn as the game draws it through an editor camera (a click
// on it picks an object), the hierarchy, inspector and materials panels,
// the asset windows, the file, edit and window menus, and Play / Stop,
// which runs the edited level in a PlayScene from its text and comes back
// to the edit untouched. Every edit goes through LevelEdits.
class EditorHost
{
public:
    // levelPath: the level opened first ("" for a new one).
    explicit EditorHost(std::string levelPath);
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // In the game's Initialize (the window, the device and the scene
    // manager are there): the ImGui context, the back ends and the scene.
    void Start();
    // Before the device goes.
    void Shutdown();

    // From the scenes.
    void LevelLoaded(std::size_t firstRoot);
    void EditFrame(HostScene& scene);
    void PlayFrame();

    // From the window procedure: true when the key was taken.
    bool KeyDown(int virtualKey);
    // WM_CLOSE: true while the close waits for the user's answer.
    bool CloseRequested();

    // The commands of the menus and keys.
    bool Save();
    bool SaveAs(const std::string& path);
    bool Open(const std::string& path);
    void New();
    void Play();
    void Stop();
    // False when there was nothing to undo (or redo), or not now (playing).
    bool Undo() { return Step(false); }
    bool Redo() { return Step(true); }
    void CloseNow();

    HostScene* GetScene() const { return m_pScene; }
    PlayScene* GetPlayScene() const { return m_pPlay; }
    EditorCamera* GetCamera() const { return m_pCamera; }
    bool IsPlaying() const { return m_Playing; }
    bool HasUnsavedChanges() const { return m_Edits && m_Edits->IsChanged(); }
    const std::string& GetLevelPath() const { return m_LevelPath; }
    std::string GetLevelName() const { return m_LevelPath.empty() ? "untitled" : m_LevelPath; }
    // The last message shown in the status line (a failed save's reason).
    const std::string& GetMessage() const { return m_Message; }
    std::wstring GetTitle() const;
    LevelEdits& GetEdits() { return *m_Edits; }
    LevelRecord& GetRecord() { return m_Record; }
    HierarchyPanel& GetHierarchy() { return *m_pHierarchy; }
    InspectorPanel& GetInspector() { return *m_pInspector; }
    MaterialsPanel& GetMaterials() { return *m_pMaterials; }
    AssetWindows& GetAssetWindows() { return *m_pWindows; }
    FileMenu& GetMenu() { return m_Menu; }
    bool HasImGui() const { return m_pContext != nullptr; }
    // Runs first in every frame (editing or playing) with the frame's
    // number from 1: tests and tools drive the editor from here.
    void SetFrameHook(std::function<void(int)> hook) { m_FrameHook = std::move(hook); }

    static constexpr const char* EmptyLevel = "{\"Materials\": {}, \"GameObjects\": {}}";

private:
    bool SaveTo(const std::string& path);
    bool Step(bool redo);
    void ReplaceLevel(const std::string& path, const std::string& text);
    void PlaceCamera();
    void FinishPlay();
    void DrawStatus(float top, float height);
    void UpdateTitle();
    float FrameSeconds();

    std::string m_LevelPath;
    std::string m_StartText;
    ImGuiContext* m_pContext = nullptr;
    HostScene* m_pScene = nullptr;     // owned by the scene manager
    PlayScene* m_pPlay = nullptr;      // the same
    EditorCamera* m_pCamera = nullptr; // a root of m_pScene
    LevelRecord m_Record;
    std::unique_ptr<LevelEdits> m_Edits;
    std::unique_ptr<HierarchyPanel> m_pHierarchy;
    std::unique_ptr<InspectorPanel> m_pInspector;
    std::unique_ptr<MaterialsPanel> m_pMaterials;
    std::unique_ptr<AssetWindows> m_pWindows;
    FileMenu m_Menu{*this};
    LevelView m_View;
    std::string m_Message;
    std::wstring m_Title;
    bool m_Playing = false;
    bool m_PlayToUnload = false;
    bool m_Flying = false;
    bool m_CloseConfirmed = false;
    std::chrono::steady_clock::time_point m_LastFrame{};
    std::function<void(int)> m_FrameHook;
    int m_Frames = 0;
};

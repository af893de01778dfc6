/*
 * Runs the editor around one HostScene and an optional PlayScene. Start makes the ImGui context
 * and back ends and reads the level, falling back to EmptyLevel. It then builds the edits, panels
 * and asset windows on that scene and makes the scene active, after which LevelLoaded captures the
 * record and places the editor camera. Each frame, EditFrame flies the camera and draws the menu,
 * panels, windows and view, while PlayFrame only draws a stop bar. Play writes the edited level as
 * text into the PlayScene; Stop switches back and leaves that scene to FinishPlay, which unloads
 * it on the next edit frame or level replacement and registers the edit's components again.
 */
#include "editor/EditorHost.h"

#include "editor/AssetWindows.h"
#include "editor/EditorCamera.h"
#include "editor/HostScene.h"
#include "editor/LevelSaving.h"
#include "editor/PlayScene.h"
#include "engine/app/SceneManager.h"
#include "engine/core/AppSettings.h"
#include "engine/core/InputManager.h"
#include "engine/core/Logger.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ReferenceType.h"
#include "game/scene/SceneDocument.h"
#include "platform/imgui/ImGuiBackEnds.h"
#include "platform/input/VirtualKeys.h"
#include "platform/strings/WideString.h"
#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowSystem.h"

#include <cmath>
#include <imgui.h>

namespace
{
constexpr float HierarchyWidth = 300.0f;
constexpr float InspectorWidth = 420.0f;

// Registers each component of the object, then recurses into its children, so the whole subtree
// goes back into ReferenceType's map.
void RegisterTree(GameObject* pObject)
{
    for (BaseComponent* pComponent : pObject->GetComponents())
        ReferenceType<BaseComponent>::Register(pComponent);
    for (GameObject* pChild : pObject->GetChildren())
        RegisterTree(pChild);
}
}

EditorHost::EditorHost(std::string levelPath) : m_LevelPath(std::move(levelPath)) {}

EditorHost::~EditorHost() { Shutdown(); }

void EditorHost::Start()
{
    m_pContext = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written to the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Panels over the level stay readable over what the level draws behind
    // them (its HUD text among it).
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
    ImGui::GetStyle().Colors[ImGuiCol_PopupBg].w = 1.0f;
    if (!ImGuiBackEnds::Initialize(AppSettings::WindowHandle))
        Logger::LogWarning(L"EditorHost::Start() > the ImGui back ends refused the window: no panels are drawn");

    // When the read fails, the path is cleared, so the first Save asks for a name instead of
    // writing to the file that could not be opened.
    std::string text = EmptyLevel;
    if (!m_LevelPath.empty())
    {
        std::string reason;
        text = SceneDocument::ReadFile(m_LevelPath, &reason);
        if (!reason.empty())
        {
            m_Message = "Cannot open " + m_LevelPath + ": " + reason;
            Logger::LogWarning(L"EditorHost> " + WidenBytes(m_Message));
            m_LevelPath.clear();
            text = EmptyLevel;
        }
    }
    // Held only until LevelLoaded passes it to the record's Capture and clears it.
    m_StartText = text;
    m_pScene = new HostScene(*this);
    // The edits are made after the scene and before the panels and windows, which each take them
    // by reference.
    m_Edits = std::make_unique<LevelEdits>(*m_pScene, m_Record);
    m_pHierarchy = std::make_unique<HierarchyPanel>(*m_Edits);
    m_pInspector = std::make_unique<InspectorPanel>(*m_Edits);
    m_pMaterials = std::make_unique<MaterialsPanel>(*m_Edits);
    m_pWindows = std::make_unique<AssetWindows>(*m_Edits);
    m_pScene->SetSceneText(m_LevelPath, text);
    // Initialised at once: it reads the text, then LevelLoaded runs.
    SceneManager* pManager = SceneManager::GetInstance();
    pManager->AddGameScene(m_pScene);
    pManager->SetActiveGameScene(HostScene::SceneName);
}

void EditorHost::Shutdown()
{
    // Returns at once before Start or after an earlier Shutdown, so the destructor's call after an
    // explicit Shutdown does nothing.
    if (!m_pContext)
        return;
    // The windows' lists are written as they stand.
    m_pWindows.reset();
    SetPictureArea({});
    ImGuiBackEnds::Shutdown();
    ImGui::DestroyContext(m_pContext);
    m_pContext = nullptr;
}

void EditorHost::LevelLoaded(std::size_t firstRoot)
{
    // The record is captured from the scene with the loaded text, starting at firstRoot.
    m_Record.Capture(*m_pScene, m_StartText, firstRoot);
    m_StartText.clear();
    // The camera is made and added as a child of the scene once; later loads only place it again.
    if (!m_pCamera)
    {
        m_pCamera = new EditorCamera();
        m_pScene->AddChild(m_pCamera);
    }
    PlaceCamera();
}

void EditorHost::PlaceCamera()
{
    // Where the level's own camera looks from, else where the game's free
    // camera starts.
    CameraComponent* pLevelCamera = m_pScene->GetActiveCamera();
    // The editor's own camera, the scene's default camera and a camera with no object are passed
    // over; the fallback looks from (0, 50, -80), pitched 30 degrees down.
    if (pLevelCamera && pLevelCamera != m_pScene->GetDefaultCamera() && pLevelCamera != m_pCamera->GetCamera() &&
        pLevelCamera->GetGameObject())
        m_pCamera->PlaceLike(*pLevelCamera->GetGameObject());
    else
        m_pCamera->Place(XMFLOAT3(0.0f, 50.0f, -80.0f), 30.0f, 0.0f);
    m_pScene->SetActiveCamera(m_pCamera->GetCamera());
}

void EditorHost::ReplaceLevel(const std::string& path, const std::string& text)
{
    // Stop marks the play level for unloading and FinishPlay unloads it at once, before the
    // selection, panels and edits are cleared and the new level loads into the edit scene.
    if (m_Playing)
        Stop();
    FinishPlay();
    m_pScene->SetSelectedObject(nullptr);
    m_pInspector->Clear();
    m_pHierarchy->Clear();
    m_pMaterials->Clear();
    m_Edits->Reset();
    m_StartText = text;
    // The returned index reaches Capture as firstRoot, through LevelLoaded.
    const std::size_t first = m_pScene->LoadLevel(path, text);
    m_LevelPath = path;
    LevelLoaded(first);
}

bool EditorHost::Open(const std::string& path)
{
    std::string reason;
    const std::string text = SceneDocument::ReadFile(path, &reason);
    // A failed read leaves the current level and path as they were; only the message and the log
    // change.
    if (!reason.empty())
    {
        m_Message = "Cannot open " + path + ": " + reason;
        Logger::LogWarning(L"EditorHost> " + WidenBytes(m_Message));
        return false;
    }
    ReplaceLevel(path, text);
    m_Message = "Opened " + path;
    return true;
}

void EditorHost::New()
{
    ReplaceLevel("", EmptyLevel);
    m_Message = "A new level";
}

bool EditorHost::Save()
{
    // With no path yet, Save only opens the Save As prompt and returns false.
    if (m_LevelPath.empty())
    {
        m_Menu.AskSaveAs();
        return false;
    }
    return SaveTo(m_LevelPath);
}

bool EditorHost::SaveAs(const std::string& path) { return SaveTo(path); }

bool EditorHost::SaveTo(const std::string& path)
{
    // Nothing is written while playing.
    if (m_Playing)
        return false;
    // Write gives an empty reason on success; only then do the path and the changed flag follow
    // the file just written.
    const std::string reason = LevelSaving::Write(path, m_Record.Write(*m_pScene));
    if (!reason.empty())
    {
        m_Message = "Cannot save " + path + ": " + reason;
        Logger::LogWarning(L"EditorHost> " + WidenBytes(m_Message));
        m_Menu.ShowError();
        return false;
    }
    m_LevelPath = path;
    m_Edits->SetChanged(false);
    m_Message = "Saved " + path;
    return true;
}

void EditorHost::Play()
{
    if (m_Playing || !m_pScene)
        return;
    // A play level still waiting from an earlier Stop is unloaded before the new one is loaded.
    FinishPlay();
    // The level as it is edited, read as the game reads a file.
    const std::string text = m_Record.Write(*m_pScene);
    const std::string path = m_LevelPath.empty() ? "Resources/Scenes/untitled.json" : m_LevelPath;
    SceneManager* pManager = SceneManager::GetInstance();
    // The play scene is made and added once; later plays give it the new text, unload it, clear
    // its active camera and load it again.
    if (!m_pPlay)
    {
        m_pPlay = new PlayScene(*this);
        m_pPlay->SetSceneText(path, text);
        pManager->AddGameScene(m_pPlay);
    }
    else
    {
        m_pPlay->SetSceneText(path, text);
        m_pPlay->Unload();
        m_pPlay->SetActiveCamera(nullptr);
        m_pPlay->LoadScene();
    }
    pManager->SetActiveGameScene(PlayScene::SceneName);
    m_Playing = true;
    m_Message = "Playing " + GetLevelName();
}

void EditorHost::Stop()
{
    if (!m_Playing)
        return;
    SceneManager::GetInstance()->SetActiveGameScene(HostScene::SceneName);
    m_Playing = false;
    // The played level goes once the edit is active again.
    m_PlayToUnload = true;
    m_Message = "Stopped";
}

void EditorHost::FinishPlay()
{
    if (!m_PlayToUnload || !m_pPlay)
        return;
    m_PlayToUnload = false;
    m_pPlay->Unload();
    // The played level's components took the edited ones' ids in the id
    // map and took them out as they went: the edit's own come back.
    for (GameObject* pRoot : m_pScene->GetRoots())
        RegisterTree(pRoot);
}

void EditorHost::CloseNow()
{
    m_CloseConfirmed = true;
    // The flag is set before WM_CLOSE is posted, so CloseRequested lets this close through.
    PostMessageW(AppSettings::WindowHandle, WM_CLOSE, 0, 0);
}

bool EditorHost::CloseRequested()
{
    // True holds the close: with unsaved changes, play is stopped and the file menu guards the
    // Close action.
    if (m_CloseConfirmed || !HasUnsavedChanges())
        return false;
    if (m_Playing)
        Stop();
    m_Menu.Guard(FileMenu::Action::Close);
    return true;
}

bool EditorHost::KeyDown(int virtualKey)
{
    // Before Start, and after Shutdown, no key is taken.
    if (!m_pContext || !m_pScene)
        return false;
    const ImGuiIO& io = ImGui::GetIO();
    // F5 works while playing and while the menu is asking; the keys below it do not.
    if (virtualKey == VK_F5)
    {
        if (m_Playing)
            Stop();
        else
            Play();
        return true;
    }
    if (m_Playing || m_Menu.IsAsking())
        return false;
    // Ctrl+S is checked before the text-input test, so it saves even from a text box.
    if (io.KeyCtrl && virtualKey == 'S')
    {
        Save();
        return true;
    }
    // Keys typed into a text box are the box's.
    if (io.WantTextInput)
        return false;
    // Delete and Ctrl+D act only with an object selected, and they go through the edits.
    if (virtualKey == VK_DELETE && m_pScene->GetSelectedObject())
    {
        m_Edits->DeleteObject(m_pScene->GetSelectedObject());
        return true;
    }
    if (io.KeyCtrl && virtualKey == 'D' && m_pScene->GetSelectedObject())
    {
        m_Edits->DuplicateObject(m_pScene->GetSelectedObject());
        return true;
    }
    // Not while a widget is held: its edit is not a step yet.
    if (io.KeyCtrl && (virtualKey == 'Z' || virtualKey == 'Y'))
    {
        if (ImGui::IsAnyItemActive())
            return true;
        // Ctrl+Y or Ctrl+Shift+Z redoes and Ctrl+Z undoes; the key counts as handled even when
        // there was nothing to step.
        Step(virtualKey == 'Y' || io.KeyShift);
        return true;
    }
    return false;
}

bool EditorHost::Step(bool redo)
{
    // False while playing, before the edits exist, or when Undo or Redo returns false; the message
    // changes only when a step is taken.
    if (m_Playing || !m_Edits || !(redo ? m_Edits->Redo() : m_Edits->Undo()))
        return false;
    m_Message = redo ? "Redone" : "Undone";
    return true;
}

float EditorHost::FrameSeconds()
{
    const auto now = std::chrono::steady_clock::now();
    // The first call gives 0, having no earlier frame; later, a 0.5 s gap comes back as 0.1 s.
    float seconds = m_LastFrame == std::chrono::steady_clock::time_point{}
                        ? 0.0f
                        : std::chrono::duration<float>(now - m_LastFrame).count();
    m_LastFrame = now;
    // A stall (a level load) must not throw the camera across the level.
    return seconds > 0.1f ? 0.1f : seconds;
}

void EditorHost::EditFrame(HostScene& scene)
{
    // The hook gets a frame count that edit and play frames share, starting at 1.
    if (m_FrameHook)
        m_FrameHook(++m_Frames);
    // Unloads a play level that Stop left behind, now that the edit scene is active again.
    FinishPlay();
    const float seconds = FrameSeconds();
    const bool drawing = m_pContext && ImGuiBackEnds::IsInitialized();
    if (drawing)
    {
        ImGuiBackEnds::NewFrame();
        ImGui::NewFrame();
    }

    // The camera flies while the right button, pressed over the level (not
    // over a panel), is held; it moves before the panels and the outline
    // are drawn, so that they see it where the level is drawn from.
    const InputManager* pInput = scene.GetSceneContext().pInput;
    const bool rightDown = pInput && pInput->IsMouseButtonDown(VK_RBUTTON);
    // Flying starts only when the check with true reports the button up while the plain check
    // reports it down and ImGui is not taking the mouse; it then lasts until release, even over a
    // panel.
    if (!rightDown)
        m_Flying = false;
    else if (!m_Flying && pInput && !pInput->IsMouseButtonDown(VK_RBUTTON, true))
        m_Flying = !drawing || !ImGui::GetIO().WantCaptureMouse;
    if (pInput)
        m_pCamera->Fly(*pInput, seconds, m_Flying, scene.GetSceneContext());
    // Each frame puts the editor camera back as active, replacing any camera the level set.
    if (scene.GetActiveCamera() != m_pCamera->GetCamera())
        scene.SetActiveCamera(m_pCamera->GetCamera());

    if (drawing)
    {
        const float top = m_Menu.Draw();
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const float statusHeight = ImGui::GetFrameHeightWithSpacing() + 4.0f;
        // The view's height lies between the menu bar and the status bar; on a 1920-wide display
        // the picture is 1920 - 300 - 420 = 1200 wide, starting at x 300.
        const float height = display.y - top - statusHeight;
        // The level's picture, as the game draws it, fits the view between
        // the panels: none of it lies under them.
        SetPictureArea({static_cast<std::int32_t>(HierarchyWidth), static_cast<std::int32_t>(top),
                        static_cast<std::int32_t>(display.x - HierarchyWidth - InspectorWidth),
                        static_cast<std::int32_t>(height)});
        // The hierarchy above the materials in the left column.
        const float treeHeight = std::floor(height * 0.55f);
        // The left column splits 55/45: for a height of 600, the hierarchy gets floor(330) = 330
        // and the materials 270.
        m_pHierarchy->Draw(scene, ImVec2(0.0f, top), ImVec2(HierarchyWidth, treeHeight));
        m_pMaterials->Draw(scene, ImVec2(0.0f, top + treeHeight), ImVec2(HierarchyWidth, height - treeHeight));
        m_pInspector->Draw(scene, ImVec2(display.x - InspectorWidth, top), ImVec2(InspectorWidth, height));
        DrawStatus(display.y - statusHeight, statusHeight);
        // Drawn after the panels and before the dialogs and the view; an object the windows made
        // this frame is revealed in the hierarchy.
        if (GameObject* pMade = m_pWindows->Draw(scene, top))
            m_pHierarchy->Reveal(pMade);
        m_Menu.DrawDialogs();
        // An object picked in the view is revealed in the hierarchy as well.
        if (GameObject* pPicked = m_View.Draw(scene, *m_pCamera->GetCamera()))
            m_pHierarchy->Reveal(pPicked);
        ImGui::Render();
        ImGuiBackEnds::SetDrawing(true);
    }
    UpdateTitle();
}

void EditorHost::PlayFrame()
{
    if (m_FrameHook)
        m_FrameHook(++m_Frames);
    // The result is discarded; the call keeps m_LastFrame current through play, so the first edit
    // frame after Stop measures one frame rather than the whole play.
    FrameSeconds();
    // The level plays in the whole window, as in the game.
    SetPictureArea({});
    if (m_pContext && ImGuiBackEnds::IsInitialized())
    {
        ImGuiBackEnds::NewFrame();
        ImGui::NewFrame();
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        // The pivot (0.5, 0) puts the bar's top middle at the display's top middle.
        ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, 0.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
        ImGui::SetNextWindowBgAlpha(0.6f);
        if (ImGui::Begin("Playing", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav))
        {
            ImGui::Text("Playing %s", GetLevelName().c_str());
            ImGui::SameLine();
            if (ImGui::Button("Stop (F5)"))
                Stop();
        }
        ImGui::End();
        ImGui::Render();
        ImGuiBackEnds::SetDrawing(true);
    }
    UpdateTitle();
}

void EditorHost::DrawStatus(float top, float height)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0.0f, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(display.x, height), ImGuiCond_Always);
    if (ImGui::Begin("Status", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus))
    {
        ImGuiBackEnds::KeepStill();
        ImGui::TextUnformatted(m_Message.c_str());
        const char* keys = "Click: select   RMB + W A S D: fly   F5: play   Ctrl+S: save   Ctrl+Z / Ctrl+Y: undo / "
                           "redo   Del: delete   Ctrl+D: "
                           "duplicate";
        // The key list is right-aligned, 16 pixels in from the right edge, on the message's line.
        ImGui::SameLine(display.x - ImGui::CalcTextSize(keys).x - 16.0f);
        ImGui::TextDisabled("%s", keys);
    }
    ImGui::End();
}

std::wstring EditorHost::GetTitle() const
{
    // An edited level being played shows its name, then " *", then " (playing)".
    return L"Tarnwick Editor - " + WidenBytes(GetLevelName()) + (HasUnsavedChanges() ? L" *" : L"") +
           (m_Playing ? L" (playing)" : L"");
}

void EditorHost::UpdateTitle()
{
    const std::wstring title = GetTitle();
    // The title is set only when it has changed and the window still exists.
    if (title == m_Title || !Window::IsWindow(AppSettings::WindowHandle))
        return;
    m_Title = title;
    AppSettings::WindowHandle->SetTitle(title);
}

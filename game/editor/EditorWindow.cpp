#include "game/editor/EditorWindow.h"

#include "game/editor/EditorFiles.h"
#include "game/json/JsonHelpers.h"
#include "game/scene/SceneDocument.h"
#include "platform/strings/WideString.h"

#include <filesystem>
#include <imgui.h>

EditorWindow::EditorWindow(FileScene* pOwner, const std::string& name, bool usesConfig, int windowFlags)
    : Editor(name),
      m_pOwner(pOwner),
      m_ConfigPath(ConfigFolder + name + "Config.json"),
      m_UsesConfig(usesConfig),
      m_WindowFlags(windowFlags)
{
}

bool EditorWindow::Draw()
{
    if (!m_IsConfigLoaded)
    {
        m_IsConfigLoaded = true;
        LoadConfig();
        ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
    }
    ImGui::Begin(GetWindowTitle().c_str(), &m_IsOpen, m_WindowFlags);
    // Drawn while collapsed too: the contents keep their state either way.
    DrawContents();
    ImGui::End();
    if (m_IsOpen)
        return false;
    SaveConfig();
    return true;
}

void EditorWindow::LoadConfig()
{
    if (!m_UsesConfig)
        return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_ConfigPath, error))
        return;
    // A damaged file is reported by the parse (naming it) and reads as empty.
    rapidjson::Document document;
    SceneDocument::Parse(SceneDocument::ReadFile(m_ConfigPath), document, WidenBytes(m_ConfigPath));
    Deserialize(document);
}

void EditorWindow::SaveConfig()
{
    if (!m_UsesConfig)
        return;
    rapidjson::Document document(rapidjson::kObjectType);
    Serialize(document, document.GetAllocator());
    // A fresh project has no config folder yet.
    std::error_code error;
    std::filesystem::create_directories(ConfigFolder, error);
    EditorFiles::WriteWholeFile(m_ConfigPath, JsonToString(document));
}

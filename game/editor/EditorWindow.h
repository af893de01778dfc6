#pragma once
#include "game/registry/Editor.h"

#include <string>

class FileScene;

// Base of the asset windows an editing host may open. A window reads its
// config file ("Resources/Config/" + name + "Config.json") at its first draw
// and writes it when the user closes the window.
class EditorWindow : public Editor
{
public:
    EditorWindow(FileScene* pOwner, const std::string& name, bool usesConfig, int windowFlags);
    EditorWindow(const std::string& name, FileScene* pOwner) : EditorWindow(pOwner, name, true, 0) {}

    // True when the window was closed this frame (the host then discards it).
    bool Draw() override;
    void SaveConfig();

    FileScene* GetOwner() const { return m_pOwner; }
    const std::string& GetConfigPath() const { return m_ConfigPath; }
    bool IsConfigLoaded() const { return m_IsConfigLoaded; }
    bool UsesConfig() const { return m_UsesConfig; }
    int GetWindowFlags() const { return m_WindowFlags; }
    // "name##id": the ImGui window title.
    std::string GetWindowTitle() const { return m_Name + "##" + std::to_string(m_UniqueId); }

    static constexpr const char* ConfigFolder = "Resources/Config/";

protected:
    // The config file's document, once; a missing file reads as no paths.
    void LoadConfig();

    FileScene* m_pOwner;
    std::string m_ConfigPath;
    bool m_IsConfigLoaded = false;
    bool m_UsesConfig = true;
    int m_WindowFlags = 0;
};

#pragma once
#include "game/editor/Editor.h"

#include <string>

class FileScene;

// Base of the asset windows an editing host may open.
class EditorWindow : public Editor
{
public:
    EditorWindow(const std::string& name, FileScene* pOwner) : Editor(name), m_pOwner(pOwner) {}

protected:
    FileScene* m_pOwner;
    std::wstring m_ConfigPath;
    bool m_IsConfigLoaded = false;
    bool m_UsesConfig = true;
    int m_WindowFlags = 0;
};

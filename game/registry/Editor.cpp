#include "game/registry/Editor.h"

Editor::Editor(const std::string& name)
    : m_Name(name), m_UniqueId(EditorCounter)
{
    ++EditorCounter;
}

bool Editor::Draw()
{
    DrawContents();
    return false;
}

/*
 * Ids come from a shared counter, which advances once per editor made.
 */
#include "game/editor/Editor.h"

Editor::Editor(const std::string& name)
    : m_Name(name), m_UniqueLabel(name + std::to_string(EditorCounter)), m_UniqueId(EditorCounter)
{
    ++EditorCounter;
}

bool Editor::Draw()
{
    DrawContents();
    return false;
}

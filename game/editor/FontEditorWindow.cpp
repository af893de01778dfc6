/*
 * Font paths for the path-list window: only paths that pass IsFontFile are accepted, and rows drag
 * with the font payload.
 */
#include "game/editor/FontEditorWindow.h"

#include "game/editor/EditorGui.h"
#include "game/json/AssetPaths.h"

FontEditorWindow::FontEditorWindow(FileScene* pOwner) : PathListWindow(pOwner, WindowName, JsonKey, DefaultFolder) {}

bool FontEditorWindow::Accepts(std::wstring_view path) const { return IsFontFile(path); }

void FontEditorWindow::DrawContents() { DrawPathRows("Font", EditorGui::FontPayload, false); }

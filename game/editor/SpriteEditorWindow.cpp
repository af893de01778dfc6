/*
 * Binds the path-list window to the sprite constants and lets it take only paths IsSpriteFile
 * accepts, so a ".dds" texture is refused.
 */
#include "game/editor/SpriteEditorWindow.h"

#include "game/editor/EditorGui.h"
#include "game/json/AssetPaths.h"

SpriteEditorWindow::SpriteEditorWindow(FileScene* pOwner) : PathListWindow(pOwner, WindowName, JsonKey, DefaultFolder)
{
}

bool SpriteEditorWindow::Accepts(std::wstring_view path) const { return IsSpriteFile(path); }

void SpriteEditorWindow::DrawContents() { DrawPathRows("Sprite", EditorGui::SpritePayload, true); }

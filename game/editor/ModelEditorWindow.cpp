/*
 * Model paths for the path-list window: only paths that pass IsModelFile are accepted, and rows
 * drag with the model payload.
 */
#include "game/editor/ModelEditorWindow.h"

#include "game/editor/EditorGui.h"
#include "game/json/AssetPaths.h"

ModelEditorWindow::ModelEditorWindow(FileScene* pOwner) : PathListWindow(pOwner, WindowName, JsonKey, DefaultFolder) {}

bool ModelEditorWindow::Accepts(std::wstring_view path) const { return IsModelFile(path); }

void ModelEditorWindow::DrawContents() { DrawPathRows("Model", EditorGui::ModelPayload, true); }

#pragma once
#include "game/editor/PathListWindow.h"

// The meshes (".twm") an editing host offers to the model inspectors; a mesh path dropped on the add button is added too.
class ModelEditorWindow final : public PathListWindow
{
public:
    explicit ModelEditorWindow(FileScene* pOwner);

    bool Accepts(std::wstring_view path) const override;
    void DrawContents() override;

    static constexpr const char* WindowName = "Models";
    static constexpr const char* JsonKey = "Model";
    static constexpr const wchar_t* DefaultFolder = L"Resources/Meshes/";
};

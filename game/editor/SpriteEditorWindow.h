#pragma once
#include "game/editor/PathListWindow.h"

// The sprite textures (".png", ".jpg") an editing host offers to the sprite inspectors; a sprite path dropped on the add button is added too.
class SpriteEditorWindow final : public PathListWindow
{
public:
    explicit SpriteEditorWindow(FileScene* pOwner);

    bool Accepts(std::wstring_view path) const override;
    void DrawContents() override;

    static constexpr const char* WindowName = "Sprites";
    static constexpr const char* JsonKey = "Sprite";
    static constexpr const wchar_t* DefaultFolder = L"Resources/Sprites/";
};

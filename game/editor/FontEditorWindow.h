#pragma once
#include "game/editor/PathListWindow.h"

// The sprite fonts (".fnt") an editing host offers to the text inspectors.
class FontEditorWindow final : public PathListWindow
{
public:
    explicit FontEditorWindow(FileScene* pOwner);

    bool Accepts(std::wstring_view path) const override;
    void DrawContents() override;

    static constexpr const char* WindowName = "Fonts";
    static constexpr const char* JsonKey = "Fonts";
    static constexpr const wchar_t* DefaultFolder = L"Resources/SpriteFonts/";
};

#pragma once
#include "game/editor/PathListWindow.h"

class GameObject;

// The prefabs of the project: saves the owner scene's selected object as a
// prefab file ({"GameObject": {...}}) and makes instances of listed prefabs
// in the owner scene, read anew from the file each time.
class PrefabEditorWindow final : public PathListWindow
{
public:
    explicit PrefabEditorWindow(FileScene* pOwner);

    bool Accepts(std::wstring_view path) const override;
    void DrawContents() override;

    // The object as a root of the owner scene, at the position stored in the
    // file, with its inspectors kept; null when the file holds no object.
    GameObject* Instantiate(const std::wstring& path);
    // False, writing nothing, for a path that is not a safe relative ".json"
    // path, or when the file cannot be written (both reported).
    bool SavePrefab(GameObject* pObject, const std::wstring& path);

    static constexpr const char* WindowName = "Prefab";
    static constexpr const char* JsonKey = "Prefab";
    static constexpr const wchar_t* DefaultFolder = L"Resources/Prefabs/";
};

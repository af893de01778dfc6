#pragma once
#include "game/scene/FileScene.h"

// The scene an editing host works on: a file scene that keeps its
// inspectors (editing mode) and has a selected object for the windows.
class EditingScene : public FileScene
{
public:
    explicit EditingScene(const std::wstring& name, const std::string& scenePath = DefaultScenePath);

    // Null when nothing is selected, or when the selected object is no longer
    // in the scene (deleted since): the pointer is never handed out stale.
    GameObject* GetSelectedObject() const;
    void SetSelectedObject(GameObject* pObject) { m_pSelected = pObject; }
    // The object's inspectors (null: none), which the host draws, adds to
    // and discards from.
    InspectorList* GetInspectors(const GameObject* pObject) { return FindInspectors(pObject); }

private:
    GameObject* m_pSelected = nullptr;
};

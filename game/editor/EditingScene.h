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
    // Objects read into the loaded level join it now, not at the next
    // Update: an edit that reads one goes on with it in the tree.
    void AttachWaiting() { AttachLateObjects(); }

    // Whether pWanted is pNode or lies below it, comparing addresses only
    // (pWanted may name an object deleted since: it is never dereferenced).
    static bool Contains(const GameObject* pNode, const GameObject* pWanted);

private:
    GameObject* m_pSelected = nullptr;
};

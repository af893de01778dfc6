#pragma once
#include "game/json/RapidJson.h"

#include <string>
#include <utility>
#include <vector>

class Editor;
class EditingScene;
class GameObject;
class LevelRecord;

// The one way every edit of the level goes: the panels and the keys ask
// here, never the scene itself. Each call changes the scene, keeps the
// level's record true and marks the level changed; a list of steps to undo
// would be kept here, from what each call knows before and after.
class LevelEdits
{
public:
    LevelEdits(EditingScene& scene, LevelRecord& record) : m_Scene(scene), m_Record(record) {}

    // An empty object named "GameObject" below parent (null: a root), selected.
    GameObject* CreateObject(GameObject* pParent);
    void DeleteObject(GameObject* pObject);
    // A copy beside the object (same parent), its ids new; it joins the tree
    // at the next frame, selected then.
    void DuplicateObject(GameObject* pObject);
    void Rename(GameObject* pObject, const std::wstring& name);
    void SetActive(GameObject* pObject, bool active);
    void SetTag(GameObject* pObject, int tag);
    // Below newParent (null: a root of the level). False, changing nothing,
    // when newParent is the object or below it.
    bool Reparent(GameObject* pObject, GameObject* pNewParent);
    // A component of the registry's type key with its creator's defaults,
    // initialised, with its inspector (null when the key makes none).
    Editor* AddComponent(GameObject* pObject, const std::string& key);
    // An inspector whose Draw removed its component: discarded.
    void DiscardInspector(GameObject* pObject, Editor* pInspector);
    // A finished edit in an inspector (one per drag or typed value): the
    // object's own members before and after it.
    void MembersEdited(GameObject* pObject, const rapidjson::Value& before, const rapidjson::Value& after);

    // At the start of each frame: copies made by DuplicateObject have joined
    // the tree.
    void FinishCopies();

    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    // How many edits were made since the level was opened.
    int GetEditCount() const { return m_EditCount; }
    void Reset();

private:
    void Edited();
    bool InTree(const GameObject* pObject) const;

    EditingScene& m_Scene;
    LevelRecord& m_Record;
    std::vector<std::pair<GameObject*, GameObject*>> m_PendingCopies; // source, copy
    bool m_Changed = false;
    int m_EditCount = 0;
};

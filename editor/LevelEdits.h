#pragma once
#include "editor/UndoList.h"
#include "game/json/RapidJson.h"

#include <string>
#include <unordered_map>
#include <vector>

class Editor;
class EditingScene;
class GameObject;
class LevelRecord;

// The one way every edit of the level goes: the panels and the keys ask
// here, never the scene itself. Each call changes the scene, keeps the
// level's record true and keeps one step of the undo list with what it
// changed before and after. Undo and Redo put the level back as the step
// found it: objects are read again from what they wrote, with their ids, so
// references to them resolve again.
class LevelEdits
{
public:
    LevelEdits(EditingScene& scene, LevelRecord& record);
    ~LevelEdits();
    LevelEdits(const LevelEdits&) = delete;
    LevelEdits& operator=(const LevelEdits&) = delete;

    // An empty object named "GameObject" below parent (null: a root), selected.
    GameObject* CreateObject(GameObject* pParent);
    // An object that joined the tree by other means (a prefab instance):
    // one step, as if created here. False when it is not in the tree (it
    // may name an object refused on its way: only its address is read).
    bool Created(GameObject* pObject);
    void DeleteObject(GameObject* pObject);
    // A copy beside the object (same parent), its ids new, selected.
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
    // The component of one of the object's inspectors (not the transform's)
    // removed with its inspector.
    void RemoveComponent(GameObject* pObject, Editor* pInspector);
    // An inspector whose Draw removed its component: discarded. before: the
    // object's own members before the removal.
    void DiscardInspector(GameObject* pObject, Editor* pInspector, const rapidjson::Value& before);
    // A finished edit in an inspector (one per drag or typed value): the
    // object's own members before and after it.
    void MembersEdited(GameObject* pObject, const rapidjson::Value& before, const rapidjson::Value& after);

    // A material of the registry's type with its defaults, under an id that
    // no material, model or record of the level names; 0 when none is made.
    unsigned int AddMaterial(const std::string& type);
    // Empty when the entry went; else why not (the built-in one, or models
    // of the level draw with it).
    std::string RemoveMaterial(unsigned int id);
    // While its name box is edited (the step comes with MaterialEdited).
    void SetMaterialName(unsigned int id, const std::string& name);
    // A finished change of a material entry, as written before and after
    // (a null value: the entry was not there).
    void MaterialEdited(unsigned int id, const rapidjson::Value& before, const rapidjson::Value& after);
    // The entry of id as steps and panels compare it (null when none).
    rapidjson::Value MaterialJson(unsigned int id, JsonAllocator& allocator) const;

    // False when there is nothing to undo (or to redo).
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_Undo.CanUndo(); }
    bool CanRedo() const { return m_Undo.CanRedo(); }
    const UndoList& GetUndoList() const { return m_Undo; }

    // Unsaved changes: the undo position is not where the last save left it.
    bool IsChanged() const { return m_Unrecorded || !m_Undo.IsAtSaved(); }
    // False: the level is as saved now.
    void SetChanged(bool changed);
    // Counts every change of the level, undo and redo among them.
    int GetEditCount() const { return m_EditCount; }
    // A new level: no step, nothing changed.
    void Reset();

private:
    void Edited();
    void Push(EditStep step);
    bool InTree(const GameObject* pObject) const;

    // Handles: an object's stays with the objects that replace it.
    int HandleOf(const GameObject* pObject);
    GameObject* Find(int handle) const;
    void ForgetHandles(const GameObject* pObject);
    std::vector<int> SubtreeHandles(const GameObject* pObject);
    void GiveHandles(GameObject* pObject, const std::vector<int>& handles);

    // The parent's handle and the object's index among its siblings.
    void Where(const GameObject* pObject, int& parent, int& index);
    // The object (the last of its siblings) moved to index among them.
    void Place(GameObject* pObject, GameObject* pParent, int index);
    rapidjson::Document OwnMembers(GameObject* pObject) const;
    rapidjson::Document Subtree(GameObject* pObject) const;
    // Read as a file's object is, with its ids, attached below parent at index.
    GameObject* ReadObject(const rapidjson::Value& value, GameObject* pParent, int index);
    void Remove(GameObject* pObject);
    void PushMembers(GameObject* pObject, const rapidjson::Value& before, const rapidjson::Value& after,
                     LevelRecord::Saved recordsBefore);
    void PushTree(GameObject* pObject, bool created);

    bool Apply(EditStep& step, bool forward);
    bool ApplyMembers(const EditStep& step, bool forward);
    bool ApplyTree(const EditStep& step, bool exists);
    bool ApplyMove(const EditStep& step, bool forward);
    bool ApplyMaterial(const EditStep& step, bool forward);
    // The object replaced by one read from its own members members (its
    // saved children move over to it); returns the new object.
    GameObject* Rebuild(GameObject* pObject, const rapidjson::Value& members);
    bool PutMaterial(unsigned int id, const rapidjson::Value& entry);
    void RefreshModels(unsigned int materialId);

    EditingScene& m_Scene;
    LevelRecord& m_Record;
    UndoList m_Undo;
    std::unordered_map<const GameObject*, int> m_Handles;
    std::unordered_map<int, GameObject*> m_Objects;
    int m_NextHandle = 1;
    // A change made that no step holds (the list no longer matches).
    bool m_Unrecorded = false;
    int m_EditCount = 0;
};

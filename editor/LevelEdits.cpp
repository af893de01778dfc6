/*
 * Applies the editor's changes to the scene and records each one as an EditStep on the undo list,
 * which Undo and Redo replay through Apply. Steps name objects by integer handles from HandleOf
 * instead of pointers, since replaying may delete and read objects back. Find turns a handle into
 * an object only while that object is still in the tree. A Members step holds the object's own
 * members and LevelRecord records before and after, a Tree step holds a written subtree, a Move
 * step holds parent handles and sibling indices, and a Material step holds material entries. Every
 * edit and every applied step raises m_EditCount. When a step cannot be applied, the whole undo
 * list is dropped.
 */
#include "editor/LevelEdits.h"

#include "editor/LevelRecord.h"
#include "engine/core/Logger.h"
#include "engine/core/RandomId.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/editor/ComponentEditing.h"
#include "game/editor/EditingScene.h"
#include "game/json/JsonHelpers.h"
#include "game/references/GenericPointerRef.h"
#include "game/references/PendingReferences.h"
#include "game/registry/Editor.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/scene/SceneMaterials.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <unordered_set>

namespace
{
void CollectTree(GameObject* pObject, std::vector<GameObject*>& objects)
{
    // Preorder: an object comes before its children, which keeps the tree order that
    // DuplicateObject uses to pair source and copy.
    objects.push_back(pObject);
    for (GameObject* pChild : pObject->GetChildren())
        CollectTree(pChild, objects);
}

// The objects a level file holds (the writer leaves the others out).
void CollectSaved(GameObject* pObject, std::vector<GameObject*>& objects)
{
    // An unwritten object is skipped together with its whole subtree, so the list matches what a
    // written subtree reads back as.
    if (!LevelRecord::IsWritten(pObject))
        return;
    objects.push_back(pObject);
    for (GameObject* pChild : pObject->GetChildren())
        CollectSaved(pChild, objects);
}

// The object's own members that name no component (the rest do).
bool IsObjectField(const rapidjson::Value& name) { return name == "name" || name == "Active" || name == "Tag"; }

// The members of a and b, in order, differ only in the object's own fields
// and the transform (every object keeps its one transform: it is read
// again in place, as its panel sets it).
bool DiffersOnlyInPlace(const rapidjson::Value& a, const rapidjson::Value& b)
{
    // Example: if only "name" differs, this returns true and ApplyMembers sets the name in place.
    // An added component changes the member count, so it returns false and the object is rebuilt.
    if (!a.IsObject() || !b.IsObject() || a.MemberCount() != b.MemberCount())
        return false;
    for (auto ia = a.MemberBegin(), ib = b.MemberBegin(); ia != a.MemberEnd(); ++ia, ++ib)
    {
        if (ia->name != ib->name)
            return false;
        if (ia->value != ib->value && !IsObjectField(ia->name) && ia->name != "Transform")
            return false;
    }
    return true;
}

// References written as the editor's copies are (their lost targets' ids).
class WritingLostTargets
{
public:
    // Keeps the previous flag and restores it in the destructor, so nested scopes leave it as they
    // found it.
    WritingLostTargets() : m_Was(GenericPointerRef::IsWritingLostTargets())
    {
        GenericPointerRef::SetWritingLostTargets(true);
    }
    ~WritingLostTargets() { GenericPointerRef::SetWritingLostTargets(m_Was); }
    WritingLostTargets(const WritingLostTargets&) = delete;
    WritingLostTargets& operator=(const WritingLostTargets&) = delete;

private:
    bool m_Was;
};
}

LevelEdits::LevelEdits(EditingScene& scene, LevelRecord& record) : m_Scene(scene), m_Record(record)
{
    // Before the first level is read: undo finds every reference it has.
    GenericPointerRef::TrackLive(true);
}

LevelEdits::~LevelEdits() { GenericPointerRef::TrackLive(false); }

void LevelEdits::Edited() { ++m_EditCount; }

void LevelEdits::Push(EditStep step)
{
    m_Undo.Push(std::move(step));
    Edited();
}

void LevelEdits::SetChanged(bool changed)
{
    // Only a false value marks the present undo position as the saved one.
    if (changed)
    {
        m_Unrecorded = true;
        return;
    }
    m_Unrecorded = false;
    m_Undo.MarkSaved();
}

void LevelEdits::Reset()
{
    m_Undo.Clear();
    m_Handles.clear();
    m_Objects.clear();
    m_Unrecorded = false;
    m_EditCount = 0;
}

bool LevelEdits::InTree(const GameObject* pObject) const
{
    for (const GameObject* pRoot : m_Scene.GetRoots())
        if (EditingScene::Contains(pRoot, pObject))
            return true;
    return false;
}

int LevelEdits::HandleOf(const GameObject* pObject)
{
    // Handle 0 stands for no object, which a step's parent field reads as "a root of the scene".
    if (!pObject)
        return 0;
    // emplace inserts only for an object not seen yet: the first call gives it m_NextHandle and
    // advances it, and later calls return the same handle.
    const auto [it, added] = m_Handles.emplace(pObject, m_NextHandle);
    if (added)
        m_Objects[m_NextHandle++] = const_cast<GameObject*>(pObject);
    return it->second;
}

GameObject* LevelEdits::Find(int handle) const
{
    const auto it = m_Objects.find(handle);
    // Compared by address until found in the tree: never handed out stale.
    return it != m_Objects.end() && InTree(it->second) ? it->second : nullptr;
}

void LevelEdits::ForgetHandles(const GameObject* pObject)
{
    std::vector<GameObject*> objects;
    CollectTree(const_cast<GameObject*>(pObject), objects);
    // The whole subtree is walked, unwritten objects included, since all of them go away with it.
    for (const GameObject* pGone : objects)
        if (const auto it = m_Handles.find(pGone); it != m_Handles.end())
        {
            m_Objects.erase(it->second);
            m_Handles.erase(it);
        }
}

std::vector<int> LevelEdits::SubtreeHandles(const GameObject* pObject)
{
    std::vector<GameObject*> objects;
    CollectSaved(const_cast<GameObject*>(pObject), objects);
    std::vector<int> handles;
    for (const GameObject* pNode : objects)
        handles.push_back(HandleOf(pNode));
    return handles;
}

void LevelEdits::GiveHandles(GameObject* pObject, const std::vector<int>& handles)
{
    std::vector<GameObject*> objects;
    CollectSaved(pObject, objects);
    // Handles are paired with objects by preorder position and stop at the shorter list. Example:
    // a subtree A{B,C} saved as [hA,hB,hC] gets the same three handles after it is read back.
    for (std::size_t i = 0; i < objects.size() && i < handles.size(); ++i)
    {
        m_Handles[objects[i]] = handles[i];
        m_Objects[handles[i]] = objects[i];
    }
}

void LevelEdits::Where(const GameObject* pObject, int& parent, int& index)
{
    GameObject* pParent = pObject->GetParent();
    parent = HandleOf(pParent);
    const std::vector<GameObject*>& siblings = pParent ? pParent->GetChildren() : m_Scene.GetRoots();
    // The index is the object's position among its siblings, counting the scene roots when it has
    // no parent.
    index = static_cast<int>(std::find(siblings.begin(), siblings.end(), pObject) - siblings.begin());
}

void LevelEdits::Place(GameObject* pObject, GameObject* pParent, int index)
{
    // Those from index on follow it again, in their order.
    const std::vector<GameObject*> siblings = pParent ? pParent->GetChildren() : m_Scene.GetRoots();
    // The object was just appended. Each sibling at or after index is added again behind it, so it
    // takes position index. Example: roots [A,B,C,X] with X new and index 1 become [A,X,B,C].
    for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < siblings.size(); ++i)
    {
        if (siblings[i] == pObject)
            continue;
        if (pParent)
        {
            pParent->AddChild(siblings[i]);
        }
        else
        {
            siblings[i]->Detach();
            m_Scene.AddChild(siblings[i]);
        }
    }
}

rapidjson::Document LevelEdits::OwnMembers(GameObject* pObject) const
{
    rapidjson::Document members;
    members.SetObject();
    static_cast<rapidjson::Value&>(members) = LevelRecord::WriteOwnMembers(m_Scene, pObject, members.GetAllocator());
    return members;
}

rapidjson::Document LevelEdits::Subtree(GameObject* pObject) const
{
    // Written while references to missing targets keep their ids, so reading the subtree back can
    // restore them.
    const WritingLostTargets writing;
    rapidjson::Document holder;
    holder.SetObject();
    m_Scene.SaveGameObject(holder, pObject, holder.GetAllocator());
    return holder;
}

GameObject* LevelEdits::ReadObject(const rapidjson::Value& value, GameObject* pParent, int index)
{
    // Offset 0: the ids are read as written, so the object takes back the ids its references name.
    PendingReferences::SetIdOffset(0);
    GameObject* pObject = m_Scene.LoadGameObject(value, pParent, false);
    PendingReferences::Drain();
    if (!pObject)
        return nullptr;
    m_Scene.AttachWaiting();
    // An object that did not end up in the tree after AttachWaiting counts as not read.
    if (!InTree(pObject))
        return nullptr;
    Place(pObject, pParent, index);
    return pObject;
}

void LevelEdits::Remove(GameObject* pObject)
{
    std::vector<GameObject*> doomed;
    CollectTree(pObject, doomed);
    // Inspector records, selection, level records and handles are dropped while the subtree still
    // exists; after DeleteGameObject its pointers are gone.
    for (GameObject* pGone : doomed)
        if (const auto* pInspectors = m_Scene.GetInspectors(pGone))
            for (const Editor* pInspector : *pInspectors)
                m_Record.ForgetInspector(nullptr, pInspector);
    if (GameObject* pSelected = m_Scene.GetSelectedObject(); pSelected && EditingScene::Contains(pObject, pSelected))
        m_Scene.SetSelectedObject(nullptr);
    m_Record.ForgetTree(pObject);
    ForgetHandles(pObject);
    m_Scene.DeleteGameObject(pObject);
}

void LevelEdits::PushMembers(GameObject* pObject, const rapidjson::Value& before, const rapidjson::Value& after,
                             LevelRecord::Saved recordsBefore)
{
    EditStep step;
    step.What = EditStep::Kind::Members;
    step.Object = HandleOf(pObject);
    step.Before.CopyFrom(before, step.Before.GetAllocator());
    step.After.CopyFrom(after, step.After.GetAllocator());
    // The records from before the edit come from the caller; the records after it are saved here.
    step.RecordsBefore = std::move(recordsBefore);
    step.RecordsAfter = m_Record.Save(m_Scene, pObject, false);
    Push(std::move(step));
}

void LevelEdits::PushTree(GameObject* pObject, bool created)
{
    EditStep step;
    step.What = EditStep::Kind::Tree;
    step.Created = created;
    step.Object = HandleOf(pObject);
    Where(pObject, step.ParentBefore, step.IndexBefore);
    // The snapshot, records and handles are taken before any removal, so undoing a delete can read
    // the subtree back with its old handles.
    step.Before = Subtree(pObject);
    step.RecordsBefore = m_Record.Save(m_Scene, pObject, true);
    step.Handles = SubtreeHandles(pObject);
    // Nothing is pushed here, but the edit still counts and the level is marked changed.
    if (!JsonFindMember(step.Before, "GameObject"))
    {
        // An object no file holds: nothing to read back.
        m_Unrecorded = true;
        Edited();
        return;
    }
    Push(std::move(step));
}

GameObject* LevelEdits::CreateObject(GameObject* pParent)
{
    GameObject* pObject = m_Scene.CreateGameObject(false, "GameObject");
    if (pParent)
        pParent->AddChild(pObject);
    else
        m_Scene.AddChild(pObject);
    // Selected before the step is pushed; the step only stores the written state.
    m_Scene.SetSelectedObject(pObject);
    PushTree(pObject, true);
    return pObject;
}

bool LevelEdits::Created(GameObject* pObject)
{
    if (!pObject || !InTree(pObject))
        return false;
    // For objects made elsewhere and already in the tree: the step records them as created.
    PushTree(pObject, true);
    return true;
}

void LevelEdits::DeleteObject(GameObject* pObject)
{
    if (!pObject || !InTree(pObject))
        return;
    // The step is recorded before Remove, while the subtree can still be written.
    PushTree(pObject, false);
    Remove(pObject);
}

void LevelEdits::DuplicateObject(GameObject* pObject)
{
    if (!pObject || !InTree(pObject))
        return;
    rapidjson::Document holder;
    holder.SetObject();
    m_Scene.SaveGameObject(holder, pObject, holder.GetAllocator());
    const rapidjson::Value* pWritten = JsonFindMember(holder, "GameObject");
    if (!pWritten)
        return;
    // New ids for the copy, its references pointing into itself, as a
    // prefab instance's do.
    PendingReferences::SetIdOffset(GenerateRandomId());
    GameObject* pCopy = m_Scene.LoadGameObject(*pWritten, pObject->GetParent(), false);
    PendingReferences::Drain();
    // The offset is reset at once, so later reads take ids as written.
    PendingReferences::SetIdOffset(0);
    if (!pCopy)
        return;
    m_Scene.AttachWaiting();
    if (!InTree(pCopy))
        return; // refused on the way
    // What the source kept unread is kept for the copy too.
    m_Record.CopyRecord(pObject, pCopy);
    std::vector<GameObject*> from;
    std::vector<GameObject*> to;
    // Both trees are collected in the same preorder, so from[i] and to[i] are a source object and
    // its copy.
    CollectTree(pObject, from);
    CollectTree(pCopy, to);
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    {
        const auto* pFrom = m_Scene.GetInspectors(from[i]);
        const auto* pTo = m_Scene.GetInspectors(to[i]);
        if (pFrom && pTo)
            m_Record.CopyInspectorRecords(*pFrom, *pTo);
    }
    m_Scene.SetSelectedObject(pCopy);
    PushTree(pCopy, true);
}

void LevelEdits::Rename(GameObject* pObject, const std::wstring& name)
{
    // A name equal to the present one makes no step.
    if (!pObject || pObject->GetName() == name)
        return;
    const rapidjson::Document before = OwnMembers(pObject);
    pObject->SetName(name);
    PushMembers(pObject, before, OwnMembers(pObject), m_Record.Save(m_Scene, pObject, false));
}

void LevelEdits::SetActive(GameObject* pObject, bool active)
{
    if (!pObject || pObject->IsActive() == active)
        return;
    const rapidjson::Document before = OwnMembers(pObject);
    pObject->SetActive(active);
    PushMembers(pObject, before, OwnMembers(pObject), m_Record.Save(m_Scene, pObject, false));
}

void LevelEdits::SetTag(GameObject* pObject, int tag)
{
    if (!pObject || pObject->GetTag() == tag)
        return;
    const rapidjson::Document before = OwnMembers(pObject);
    pObject->SetTag(tag);
    PushMembers(pObject, before, OwnMembers(pObject), m_Record.Save(m_Scene, pObject, false));
}

bool LevelEdits::Reparent(GameObject* pObject, GameObject* pNewParent)
{
    // A dragged pointer may name an object deleted since: asked for first.
    if (!pObject || !InTree(pObject) || (pNewParent && !InTree(pNewParent)))
        return false;
    // Refused when nothing moves or when the new parent lies inside the object, which would make a
    // cycle. A root moved to the roots is refused as well.
    if (pObject->GetParent() == pNewParent || (pNewParent && EditingScene::Contains(pObject, pNewParent)))
        return false;
    if (!pNewParent && !pObject->GetParent())
        return false;
    EditStep step;
    step.What = EditStep::Kind::Move;
    step.Object = HandleOf(pObject);
    Where(pObject, step.ParentBefore, step.IndexBefore);
    // The object is appended at the end of its new siblings, and the index after the move is
    // recorded from there.
    pObject->Detach();
    if (pNewParent)
        pNewParent->AddChild(pObject);
    else
        m_Scene.AddChild(pObject);
    Where(pObject, step.ParentAfter, step.IndexAfter);
    Push(std::move(step));
    return true;
}

Editor* LevelEdits::AddComponent(GameObject* pObject, const std::string& key)
{
    if (!pObject)
        return nullptr;
    const rapidjson::Document before = OwnMembers(pObject);
    // Records are saved before the component exists; PushMembers saves the ones after it.
    LevelRecord::Saved records = m_Record.Save(m_Scene, pObject, false);
    Editor* pInspector = m_Scene.AddComponentByName(pObject, key);
    pObject->InitializeNewComponents(m_Scene.GetSceneContext());
    PushMembers(pObject, before, OwnMembers(pObject), std::move(records));
    return pInspector;
}

void LevelEdits::RemoveComponent(GameObject* pObject, Editor* pInspector)
{
    auto* pInspectors = pObject ? m_Scene.GetInspectors(pObject) : nullptr;
    // The first inspector is refused: ApplyMembers treats it as the Transform's.
    if (!pInspectors || pInspectors->empty() || pInspector == pInspectors->front())
        return;
    // The component is found by the id its inspector writes.
    rapidjson::Document written;
    written.SetObject();
    pInspector->Serialize(written, written.GetAllocator());
    const rapidjson::Value* pId =
        written.MemberCount() > 0 ? JsonFindMember((written.MemberEnd() - 1)->value, "id") : nullptr;
    BaseComponent* pComponent = pId && pId->IsInt() ? ReferenceType<BaseComponent>::GetById(pId->GetInt()) : nullptr;
    const auto& components = pObject->GetComponents();
    if (!pComponent || std::find(components.begin(), components.end(), pComponent) == components.end())
        return;
    const rapidjson::Document before = OwnMembers(pObject);
    ComponentEditing::DeleteComponent(pComponent);
    DiscardInspector(pObject, pInspector, before);
}

void LevelEdits::DiscardInspector(GameObject* pObject, Editor* pInspector, const rapidjson::Value& before)
{
    auto* pInspectors = m_Scene.GetInspectors(pObject);
    if (!pInspectors)
        return;
    const auto it = std::find(pInspectors->begin(), pInspectors->end(), pInspector);
    if (it == pInspectors->end())
        return;
    // Records are saved before the inspector's own are forgotten, so undo restores them. The list
    // owns its inspectors, so the erased one is deleted here.
    LevelRecord::Saved records = m_Record.Save(m_Scene, pObject, false);
    m_Record.ForgetInspector(pObject, pInspector);
    pInspectors->erase(it);
    delete pInspector;
    PushMembers(pObject, before, OwnMembers(pObject), std::move(records));
}

void LevelEdits::MembersEdited(GameObject* pObject, const rapidjson::Value& before, const rapidjson::Value& after)
{
    // An object no longer in the tree gets no step.
    if (pObject && InTree(pObject))
        PushMembers(pObject, before, after, m_Record.Save(m_Scene, pObject, false));
}

rapidjson::Value LevelEdits::MaterialJson(unsigned int id, JsonAllocator& allocator) const
{
    for (const MaterialEntry& entry : m_Scene.GetMaterials())
        if (entry.Id == id && entry.Editor)
            return LevelRecord::WriteMaterial(entry, allocator);
    // A null value means no such entry, or an entry without an editor; RemoveMaterial takes that
    // as the built-in material.
    return rapidjson::Value();
}

void LevelEdits::RefreshModels(unsigned int materialId)
{
    // Models that named the id while it had no material look it up again.
    for (ModelComponent* pModel : ComponentEditing::ModelsBelow(m_Scene.GetRoots()))
        if (pModel->GetMaterialId() == static_cast<int>(materialId))
            pModel->SetMaterial(pModel->GetMaterialId());
}

unsigned int LevelEdits::AddMaterial(const std::string& type)
{
    // An id nothing of the level names: no model starts drawing with the
    // new material, and no entry read from the file is taken for it.
    std::unordered_set<int> named;
    for (const ModelComponent* pModel : ComponentEditing::ModelsBelow(m_Scene.GetRoots()))
        named.insert(pModel->GetMaterialId());
    // The lowest free id from 1 up. Example: if ids 1 and 2 are held and a model names 3, the id
    // is 4. The search starts at 1, so 0 is left to mean failure.
    unsigned int id = 1;
    while (m_Scene.GetMaterialIds().contains(id) || m_Record.HasMaterial(id) || named.contains(static_cast<int>(id)))
        ++id;

    rapidjson::Document entry;
    entry.SetObject();
    JsonWriteUInt(id, "id", entry, entry.GetAllocator());
    JsonWriteString("new " + type, "name", entry, entry.GetAllocator());
    JsonWriteString(type, "type", entry, entry.GetAllocator());
    if (!MaterialRegistry::Contains(type) || !PutMaterial(id, entry))
        return 0;
    // The step has no Before, so undoing it removes the material through the null branch of
    // ApplyMaterial.
    EditStep step;
    step.What = EditStep::Kind::Material;
    step.MaterialId = id;
    static_cast<rapidjson::Value&>(step.After) = MaterialJson(id, step.After.GetAllocator());
    Push(std::move(step));
    return id;
}

std::string LevelEdits::RemoveMaterial(unsigned int id)
{
    rapidjson::Document before;
    static_cast<rapidjson::Value&>(before) = MaterialJson(id, before.GetAllocator());
    // An empty result means removed. Otherwise the text says why the material stays: the built-in
    // material or a use that MaterialInUse reports.
    if (before.IsNull())
        return "the built-in material stays";
    if (std::string inUse = ComponentEditing::MaterialInUse(m_Scene.GetRoots(), id); !inUse.empty())
        return inUse;
    m_Scene.RemoveMaterial(id);
    // The step has no After, so redo removes the material again.
    EditStep step;
    step.What = EditStep::Kind::Material;
    step.MaterialId = id;
    step.Before.Swap(before);
    Push(std::move(step));
    return {};
}

// A name change alone makes no undo step.
void LevelEdits::SetMaterialName(unsigned int id, const std::string& name) { m_Scene.SetMaterialName(id, name); }

void LevelEdits::MaterialEdited(unsigned int id, const rapidjson::Value& before, const rapidjson::Value& after)
{
    // Equal entries make no step.
    if (before == after)
        return;
    EditStep step;
    step.What = EditStep::Kind::Material;
    step.MaterialId = id;
    step.Before.CopyFrom(before, step.Before.GetAllocator());
    step.After.CopyFrom(after, step.After.GetAllocator());
    Push(std::move(step));
}

bool LevelEdits::PutMaterial(unsigned int id, const rapidjson::Value& entry)
{
    for (const MaterialEntry& held : m_Scene.GetMaterials())
        if (held.Id == id)
        {
            // A held entry without an editor cannot be read again, so the material is refused.
            if (!held.Editor)
                return false;
            // Read again in place: models keep drawing with this material.
            held.Editor->Deserialize(entry);
            std::string name;
            JsonReadString(name, "name", entry);
            m_Scene.SetMaterialName(id, name);
            return true;
        }
    MaterialEntry added;
    added.Id = id;
    JsonReadString(added.Name, "name", entry);
    JsonReadString(added.Type, "type", entry);
    added.Material = MaterialRegistry::Create(added.Type);
    added.Editor = added.Material ? EditorRegistry::CreateEditor(added.Type, added.Material) : nullptr;
    // A type the registries cannot build is refused, and a created material without an editor is
    // destroyed.
    if (!added.Editor)
    {
        SceneMaterials::Destroy(added.Material);
        return false;
    }
    added.Editor->Deserialize(entry);
    m_Scene.AddMaterial(added);
    // The scene may refuse the entry; models are only pointed at the id once it is held.
    if (!m_Scene.GetMaterialIds().contains(id))
        return false;
    RefreshModels(id);
    return true;
}

bool LevelEdits::Undo()
{
    EditStep* pStep = m_Undo.TakeUndo();
    // An empty list gives null, and nothing is applied.
    return pStep && Apply(*pStep, false);
}

bool LevelEdits::Redo()
{
    EditStep* pStep = m_Undo.TakeRedo();
    return pStep && Apply(*pStep, true);
}

bool LevelEdits::Apply(EditStep& step, bool forward)
{
    bool applied = false;
    switch (step.What)
    {
    case EditStep::Kind::Members: applied = ApplyMembers(step, forward); break;
    // A Tree step makes its subtree exist when it was a creation replayed forward or a deletion
    // undone; otherwise it removes it. Example: undoing a deletion has Created false and forward
    // false, so exists is true and the subtree is read back.
    case EditStep::Kind::Tree: applied = ApplyTree(step, step.Created == forward); break;
    case EditStep::Kind::Move: applied = ApplyMove(step, forward); break;
    case EditStep::Kind::Material: applied = ApplyMaterial(step, forward); break;
    }
    // Counted whether or not the step applied, so the inspector does not record the change a
    // second time.
    Edited();
    // Components read back under their ids: what named them finds them.
    GenericPointerRef::ReattachAll();
    if (!applied)
    {
        // The level is no longer what the steps were made on: none of them
        // can be trusted now.
        Logger::LogWarning(L"LevelEdits> a step could not be put back: the undo list is cleared");
        m_Undo.Clear();
        m_Unrecorded = true;
    }
    return applied;
}

bool LevelEdits::ApplyMembers(const EditStep& step, bool forward)
{
    GameObject* pObject = Find(step.Object);
    const rapidjson::Value& members = forward ? step.After : step.Before;
    if (!pObject || !members.IsObject())
        return false;
    const rapidjson::Document now = OwnMembers(pObject);
    // Only the object's own fields or the Transform differ, so the object is changed in place and
    // pointers to it stay valid.
    if (DiffersOnlyInPlace(now, members))
    {
        std::string name;
        if (JsonReadString(name, "name", members))
            pObject->SetName(WidenBytes(name));
        bool active = true;
        if (JsonReadBool(active, "Active", members))
            pObject->SetActive(active);
        int tag = 0;
        if (JsonReadInt(tag, "Tag", members))
            pObject->SetTag(tag);
        const rapidjson::Value* pTransform = JsonFindMember(members, "Transform");
        const rapidjson::Value* pNow = JsonFindMember(now, "Transform");
        const auto* pInspectors = m_Scene.GetInspectors(pObject);
        // The first inspector reads the Transform again, and only when the Transform differs.
        if (pTransform && pNow && *pTransform != *pNow && pInspectors && !pInspectors->empty())
            pInspectors->front()->Deserialize(*pTransform);
    }
    else
    {
        pObject = Rebuild(pObject, members);
        if (!pObject)
            return false;
    }
    // Restores the records of the side being applied to the object, which Rebuild may have
    // replaced.
    m_Record.Restore(m_Scene, pObject, forward ? step.RecordsAfter : step.RecordsBefore, false);
    return true;
}

GameObject* LevelEdits::Rebuild(GameObject* pObject, const rapidjson::Value& members)
{
    GameObject* pParent = pObject->GetParent();
    int parent = 0;
    int index = 0;
    Where(pObject, parent, index);
    // Read while the old one still holds the ids: the new one takes them.
    GameObject* pNew = ReadObject(members, pParent, index);
    if (!pNew)
        return nullptr;
    // Copied, since moving children changes the old object's list. Unwritten children stay behind
    // and are deleted with the old object.
    const std::vector<GameObject*> children = pObject->GetChildren();
    for (GameObject* pChild : children)
        if (LevelRecord::IsWritten(pChild))
            pNew->AddChild(pChild);
    const bool selected = m_Scene.GetSelectedObject() == pObject;
    // Taken before Remove, which forgets the old object's handles, then given to the new object so
    // later steps still find it.
    const int handle = HandleOf(pObject);
    Remove(pObject);
    m_Handles[pNew] = handle;
    m_Objects[handle] = pNew;
    if (selected)
        m_Scene.SetSelectedObject(pNew);
    return pNew;
}

bool LevelEdits::ApplyTree(const EditStep& step, bool exists)
{
    if (!exists)
    {
        GameObject* pObject = Find(step.Object);
        if (!pObject)
            return false;
        Remove(pObject);
        return true;
    }
    // ParentBefore 0 means the subtree was a root; a nonzero handle that no longer finds an object
    // fails the step.
    GameObject* pParent = step.ParentBefore ? Find(step.ParentBefore) : nullptr;
    const rapidjson::Value* pTree = JsonFindMember(step.Before, "GameObject");
    if ((step.ParentBefore && !pParent) || !pTree)
        return false;
    GameObject* pObject = ReadObject(*pTree, pParent, step.IndexBefore);
    if (!pObject)
        return false;
    m_Record.Restore(m_Scene, pObject, step.RecordsBefore, true);
    // Old handles go back to the objects read, so steps further along the list can find them.
    GiveHandles(pObject, step.Handles);
    m_Scene.SetSelectedObject(pObject);
    return true;
}

bool LevelEdits::ApplyMove(const EditStep& step, bool forward)
{
    GameObject* pObject = Find(step.Object);
    const int parent = forward ? step.ParentAfter : step.ParentBefore;
    GameObject* pParent = parent ? Find(parent) : nullptr;
    // Fails when the target parent now lies inside the object, which would make a cycle.
    if (!pObject || (parent && !pParent) || (pParent && EditingScene::Contains(pObject, pParent)))
        return false;
    pObject->Detach();
    if (pParent)
        pParent->AddChild(pObject);
    else
        m_Scene.AddChild(pObject);
    Place(pObject, pParent, forward ? step.IndexAfter : step.IndexBefore);
    return true;
}

bool LevelEdits::ApplyMaterial(const EditStep& step, bool forward)
{
    const rapidjson::Value& entry = forward ? step.After : step.Before;
    // A null entry means the material did not exist on that side, so it is removed; a material
    // already gone fails the step.
    if (!entry.IsNull())
        return PutMaterial(step.MaterialId, entry);
    if (!m_Scene.GetMaterialIds().contains(step.MaterialId))
        return false;
    m_Scene.RemoveMaterial(step.MaterialId);
    return true;
}

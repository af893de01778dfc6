/*
 * Keeps the level file's text as it was read and writes it back with the editor's changes merged
 * in, so members the editor does not understand survive a save. Capture parses the text, pairs
 * each read object, inspector and material entry with the scene thing it produced, and stores a
 * baseline of how that thing wrote itself right after loading. Write walks the read document in
 * its own order, passing each known member to JsonMerge::Merge with its read value, its current
 * output and its baseline, leaving out deleted things and appending new ones. Save and Restore
 * take and put back the records of one object or subtree in walk order, while ForgetTree,
 * ForgetInspector and the copy methods keep the records in step as objects are removed or
 * duplicated. Records point into m_Read, so they hold only until the next Clear or Capture.
 */
#include "editor/LevelRecord.h"

#include "editor/JsonMerge.h"
#include "engine/scene/GameObject.h"
#include "game/editor/EditingScene.h"
#include "game/json/JsonHelpers.h"
#include "game/references/GenericPointerRef.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/Editor.h"
#include "game/registry/EditorRegistry.h"
#include "game/scene/MaterialEntry.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <unordered_set>
#include <utility>

namespace
{
// An object with this name, like one with an empty name, is left out by IsWritten, and so are its
// children.
const std::wstring HiddenName = L"*Hidden*";

// The reader skips an object whose "name" is an empty string, with its subtree.
bool SkippedByReader(const rapidjson::Value& value)
{
    const rapidjson::Value* pName = JsonFindMember(value, "name");
    return pName && pName->IsString() && pName->GetStringLength() == 0;
}

// The name the reader gives an object: the "name" member when it is a string, else "new
// GameObject". Capture matches roots by this name.
std::string NameRead(const rapidjson::Value& value)
{
    const rapidjson::Value* pName = JsonFindMember(value, "name");
    return pName && pName->IsString() ? std::string(pName->GetString()) : std::string("new GameObject");
}

// A member the reader hands to a component inspector (a known type with one).
bool ReadByInspector(const std::string& key)
{
    // A key counts when both registries know it either as it stands or with "Component" appended,
    // so a member written under either form is paired with an inspector.
    const auto known = [](const std::string& k)
    { return ComponentRegistry::Contains(k) && EditorRegistry::Contains(k, EditorTarget::Component); };
    return known(key) || known(key + "Component");
}

// What one inspector writes: the value of the member it adds (null when none).
rapidjson::Value InspectorRecord(Editor* pInspector, JsonAllocator& allocator)
{
    // The inspector writes into an empty holder and only the last member it added is kept. When it
    // adds nothing the default null Value is returned, which callers take as "nothing to write".
    rapidjson::Value holder(rapidjson::kObjectType);
    pInspector->Serialize(holder, allocator);
    rapidjson::Value record;
    if (holder.MemberCount() > 0)
        record.CopyFrom((holder.MemberEnd() - 1)->value, allocator);
    return record;
}

// A member name not yet used in object.
std::string FreeKey(const rapidjson::Value& object, std::string wanted)
{
    // An empty wanted name falls back to "GameObject". Numbers from 2 are appended until the key
    // is free; with "Box" and "Box2" taken, "Box3" is returned.
    if (wanted.empty())
        wanted = "GameObject";
    std::string key = wanted;
    for (int i = 2; JsonFindMember(object, key); ++i)
        key = wanted + std::to_string(i);
    return key;
}

// The name is copied into the allocator so the new member does not point into the source's
// storage. AddMember moves value in and leaves the caller's value null.
void Add(rapidjson::Value& object, const rapidjson::Value& name, rapidjson::Value& value, JsonAllocator& allocator)
{
    object.AddMember(rapidjson::Value(name, allocator), value, allocator);
}

void Add(rapidjson::Value& object, const std::string& name, rapidjson::Value& value, JsonAllocator& allocator)
{
    object.AddMember(rapidjson::Value(name.c_str(), static_cast<rapidjson::SizeType>(name.size()), allocator), value,
                     allocator);
}
}

// Save, Restore and the writers all stop at a node that fails this test, so its whole subtree is
// left out with it.
bool LevelRecord::IsWritten(const GameObject* pObject)
{
    return !pObject->GetName().empty() && pObject->GetName() != HiddenName;
}

// id, name and type come first, then whatever the entry's editor adds. Capture keeps this output
// as the baseline, and WriteMaterials compares it with the same call at save time.
rapidjson::Value LevelRecord::WriteMaterial(const MaterialEntry& entry, JsonAllocator& allocator)
{
    rapidjson::Value record(rapidjson::kObjectType);
    JsonWriteUInt(entry.Id, "id", record, allocator);
    JsonWriteString(entry.Name, "name", record, allocator);
    JsonWriteString(entry.Type, "type", record, allocator);
    if (entry.Editor)
        entry.Editor->Serialize(record, allocator);
    return record;
}

// Lost-target writing of GenericPointerRef is switched on for this call and its earlier setting is
// put back before returning, so a caller already in a write keeps its own mode.
rapidjson::Value LevelRecord::WriteOwnMembers(EditingScene& scene, GameObject* pObject, JsonAllocator& allocator)
{
    const bool writing = GenericPointerRef::IsWritingLostTargets();
    GenericPointerRef::SetWritingLostTargets(true);
    rapidjson::Value object(rapidjson::kObjectType);
    JsonWriteString(NarrowBytes(pObject->GetName()), "name", object, allocator);
    JsonWriteBool(pObject->IsActive(), "Active", object, allocator);
    JsonWriteUInt(static_cast<unsigned int>(pObject->GetTag()), "Tag", object, allocator);
    if (const auto* pInspectors = scene.GetInspectors(pObject))
        for (Editor* pInspector : *pInspectors)
            pInspector->Serialize(object, allocator);
    GenericPointerRef::SetWritingLostTargets(writing);
    return object;
}

// Run first by Capture so that no record is left pointing into an earlier read.
void LevelRecord::Clear()
{
    m_Read.SetObject();
    m_Baselines.SetObject();
    m_Objects.clear();
    m_Inspectors.clear();
    m_Materials.clear();
}

void LevelRecord::Capture(EditingScene& scene, const std::string& text, std::size_t firstRoot)
{
    Clear();
    // A text that fails to parse, or is not an object, leaves an empty object, so the level writes
    // as if nothing had been read.
    m_Read.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (m_Read.HasParseError() || !m_Read.IsObject())
        m_Read.SetObject();
    // Baselines live in m_Baselines' allocator so they outlive this call.
    JsonAllocator& allocator = m_Baselines.GetAllocator();

    if (const rapidjson::Value* pObjects = JsonFindMember(m_Read, "GameObjects"); pObjects && pObjects->IsObject())
    {
        const std::vector<GameObject*>& roots = scene.GetRoots();
        // The roots made by the read start at firstRoot in the scene's root list; matching only
        // moves forward from there.
        std::size_t next = firstRoot;
        for (auto it = pObjects->MemberBegin(); it != pObjects->MemberEnd(); ++it)
        {
            // A member the reader skips made no root, so it uses none up.
            if (!it->value.IsObject() || SkippedByReader(it->value))
                continue;
            // The roots the read made follow each other; one a component
            // made on the way is passed over by its name.
            const std::wstring name = WidenBytes(NameRead(it->value));
            std::size_t at = next;
            // Scans forward for the next root with this name. With read members A, B and roots [A,
            // X, B] from next 0, A matches at 0 and B at 2, passing X. A member with no match gets
            // no record and next stays where it was.
            while (at < roots.size() && roots[at]->GetName() != name)
                ++at;
            if (at >= roots.size())
                continue;
            CaptureObject(scene, roots[at], it->value);
            next = at + 1;
        }
    }

    if (const rapidjson::Value* pMaterials = JsonFindMember(m_Read, "Materials"); pMaterials && pMaterials->IsObject())
    {
        // Keeps two read entries from claiming the same scene material.
        std::unordered_set<unsigned int> taken;
        for (auto it = pMaterials->MemberBegin(); it != pMaterials->MemberEnd(); ++it)
        {
            if (!it->value.IsObject())
                continue;
            unsigned int id = 0;
            std::string name;
            std::string type;
            const rapidjson::Value* pId = JsonFindMember(it->value, "id");
            if (pId && pId->IsUint())
                id = pId->GetUint();
            if (const rapidjson::Value* p = JsonFindMember(it->value, "name"); p && p->IsString())
                name = p->GetString();
            if (const rapidjson::Value* p = JsonFindMember(it->value, "type"); p && p->IsString())
                type = p->GetString();
            // A scene entry matches when it has an editor, is not taken yet, and has the same type
            // and name. A read id of 0, whether absent or not unsigned, matches any id; otherwise
            // the ids must be equal. The first match wins.
            for (const MaterialEntry& entry : scene.GetMaterials())
            {
                if (!entry.Editor || taken.contains(entry.Id) || entry.Type != type || entry.Name != name ||
                    (id != 0 && entry.Id != id))
                    continue;
                taken.insert(entry.Id);
                Member& member = m_Materials[entry.Id];
                member.pRead = &it->value;
                member.Baseline = WriteMaterial(entry, allocator);
                break;
            }
        }
    }
}

void LevelRecord::CaptureObject(EditingScene& scene, GameObject* pObject, const rapidjson::Value& read)
{
    JsonAllocator& allocator = m_Baselines.GetAllocator();
    // The record notes which read member the object came from, with a baseline of its own fields
    // (name, Active, Tag) as they stood right after reading.
    Member& member = m_Objects[pObject];
    member.pRead = &read;
    member.Baseline.SetObject();
    JsonWriteString(NarrowBytes(pObject->GetName()), "name", member.Baseline, allocator);
    JsonWriteBool(pObject->IsActive(), "Active", member.Baseline, allocator);
    JsonWriteUInt(static_cast<unsigned int>(pObject->GetTag()), "Tag", member.Baseline, allocator);

    auto* pInspectors = scene.GetInspectors(pObject);
    const std::vector<GameObject*>& children = pObject->GetChildren();
    // Children and inspectors are paired with read members by order: the n-th read "GameObject"
    // member with the n-th child, and the n-th component member with the n-th inspector after the
    // transform's.
    std::size_t nextChild = 0;
    std::size_t nextInspector = 1; // the transform's is first
    for (auto it = read.MemberBegin(); it != read.MemberEnd(); ++it)
    {
        if (!it->value.IsObject())
            continue;
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        if (key == "GameObject")
        {
            // A skipped child made no object, so it does not advance nextChild.
            if (!SkippedByReader(it->value) && nextChild < children.size())
                CaptureObject(scene, children[nextChild++], it->value);
        }
        else if (key == "Transform" || key == "TransformComponent")
        {
            if (pInspectors && !pInspectors->empty())
                m_Inspectors[pInspectors->front()].pRead = &it->value; // the last one read wins
        }
        else if (ReadByInspector(key) && pInspectors && nextInspector < pInspectors->size())
        {
            // A component key that no inspector reads gets no record here and is later written
            // back unchanged.
            m_Inspectors[(*pInspectors)[nextInspector++]].pRead = &it->value;
        }
    }
    // Baselines are taken for every inspector, including those that read nothing, so a component
    // that was given defaults is compared against its load-time output.
    if (pInspectors)
        for (Editor* pInspector : *pInspectors)
            m_Inspectors[pInspector].Baseline = InspectorRecord(pInspector, allocator);
}

// A duplicate shares its source's read member, baseline and dropped list. IsCopy keeps WriteRoots
// from taking the copy as the object that member became. Children are paired by index, stopping at
// the shorter list.
void LevelRecord::CopyRecord(const GameObject* pSource, const GameObject* pCopy)
{
    const auto it = m_Objects.find(pSource);
    if (it == m_Objects.end() || !pCopy)
        return;
    Member& copy = m_Objects[pCopy];
    copy.pRead = it->second.pRead;
    copy.Baseline.CopyFrom(it->second.Baseline, m_Baselines.GetAllocator());
    copy.IsCopy = true;
    copy.Dropped = it->second.Dropped;
    const std::vector<GameObject*>& from = pSource->GetChildren();
    const std::vector<GameObject*>& to = pCopy->GetChildren();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        CopyRecord(from[i], to[i]);
}

// Inspectors are paired by index; a source inspector with no record leaves its copy without one.
void LevelRecord::CopyInspectorRecords(const std::vector<Editor*>& from, const std::vector<Editor*>& to)
{
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    {
        const auto it = m_Inspectors.find(from[i]);
        if (it == m_Inspectors.end())
            continue;
        Member& copy = m_Inspectors[to[i]];
        copy.pRead = it->second.pRead;
        copy.Baseline.CopyFrom(it->second.Baseline, m_Baselines.GetAllocator());
    }
}

void LevelRecord::CopyMember(const Member& from, Member& to, JsonAllocator& allocator)
{
    to.pRead = from.pRead;
    to.Baseline.CopyFrom(from.Baseline, allocator);
    to.IsCopy = from.IsCopy;
    to.Dropped = from.Dropped;
}

// Yields one entry per written node in preorder, each holding an optional object record and one
// optional slot per inspector. Unwritten nodes and their subtrees yield nothing. Restore depends
// on walking the tree in this same order.
LevelRecord::Saved LevelRecord::Save(EditingScene& scene, const GameObject* pObject, bool withSubtree) const
{
    Saved saved;
    // Records are deep-copied into the Saved's own store, so later changes to m_Baselines do not
    // reach the snapshot.
    JsonAllocator& allocator = saved.m_Store.GetAllocator();
    const auto save = [&](const auto& self, const GameObject* pNode) -> void
    {
        if (!IsWritten(pNode))
            return;
        Saved::Object& object = saved.m_Objects.emplace_back();
        if (const auto it = m_Objects.find(pNode); it != m_Objects.end())
            CopyMember(it->second, object.Record.emplace(), allocator);
        if (const auto* pInspectors = scene.GetInspectors(pNode))
            for (const Editor* pInspector : *pInspectors)
            {
                std::optional<Member>& inspector = object.Inspectors.emplace_back();
                if (const auto it = m_Inspectors.find(pInspector); it != m_Inspectors.end())
                    CopyMember(it->second, inspector.emplace(), allocator);
            }
        if (withSubtree)
            for (const GameObject* pChild : pNode->GetChildren())
                self(self, pChild);
    };
    save(save, pObject);
    return saved;
}

// Hands the n-th saved entry to the n-th written node, walked as Save walked. An empty slot erases
// that node's or inspector's record, so records made since the snapshot go too. Written nodes
// beyond the saved count are left as they are.
void LevelRecord::Restore(EditingScene& scene, const GameObject* pObject, const Saved& saved, bool withSubtree)
{
    JsonAllocator& allocator = m_Baselines.GetAllocator();
    std::size_t next = 0;
    const auto restore = [&](const auto& self, const GameObject* pNode) -> void
    {
        if (!IsWritten(pNode) || next >= saved.m_Objects.size())
            return;
        const Saved::Object& object = saved.m_Objects[next++];
        if (object.Record)
            CopyMember(*object.Record, m_Objects[pNode], allocator);
        else
            m_Objects.erase(pNode);
        if (const auto* pInspectors = scene.GetInspectors(pNode))
            for (std::size_t i = 0; i < pInspectors->size(); ++i)
            {
                const Editor* pInspector = (*pInspectors)[i];
                if (i < object.Inspectors.size() && object.Inspectors[i])
                    CopyMember(*object.Inspectors[i], m_Inspectors[pInspector], allocator);
                else
                    m_Inspectors.erase(pInspector);
            }
        if (withSubtree)
            for (const GameObject* pChild : pNode->GetChildren())
                self(self, pChild);
    };
    restore(restore, pObject);
}

// Erases the object records of the whole subtree, recursively.
void LevelRecord::ForgetTree(const GameObject* pObject)
{
    m_Objects.erase(pObject);
    for (const GameObject* pChild : pObject->GetChildren())
        ForgetTree(pChild);
}

// The owner's record keeps the read member in Dropped, so WriteObject leaves it out instead of
// copying it back as a type nothing reads. An owner with no record keeps nothing.
void LevelRecord::ForgetInspector(const GameObject* pOwner, const Editor* pInspector)
{
    const auto it = m_Inspectors.find(pInspector);
    if (it == m_Inspectors.end())
        return;
    // What it read is not written back: its component was removed.
    if (it->second.pRead)
        if (const auto owner = m_Objects.find(pOwner); owner != m_Objects.end())
            owner->second.Dropped.push_back(it->second.pRead);
    m_Inspectors.erase(it);
}

// Top-level members keep their read order. Only the first "Materials" and "GameObjects" are
// rebuilt; any later duplicate is copied as read. A missing section is appended at the end,
// materials before objects.
rapidjson::Document LevelRecord::WriteDocument(EditingScene& scene) const
{
    rapidjson::Document out;
    out.SetObject();
    JsonAllocator& allocator = out.GetAllocator();
    bool wroteMaterials = false;
    bool wroteObjects = false;
    for (auto it = m_Read.MemberBegin(); it != m_Read.MemberEnd(); ++it)
    {
        rapidjson::Value value;
        if (it->name == "Materials" && !wroteMaterials)
        {
            value = WriteMaterials(scene, &it->value, allocator);
            wroteMaterials = true;
        }
        else if (it->name == "GameObjects" && !wroteObjects)
        {
            value = WriteRoots(scene, &it->value, allocator);
            wroteObjects = true;
        }
        else
        {
            value.CopyFrom(it->value, allocator);
        }
        Add(out, it->name, value, allocator);
    }
    if (!wroteMaterials)
    {
        rapidjson::Value value = WriteMaterials(scene, nullptr, allocator);
        Add(out, std::string("Materials"), value, allocator);
    }
    if (!wroteObjects)
    {
        rapidjson::Value value = WriteRoots(scene, nullptr, allocator);
        Add(out, std::string("GameObjects"), value, allocator);
    }
    return out;
}

// Two-space indentation, with arrays kept on one line and a trailing newline.
std::string LevelRecord::Write(EditingScene& scene) const
{
    const rapidjson::Document document = WriteDocument(scene);
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

rapidjson::Value LevelRecord::WriteMaterials(EditingScene& scene, const rapidjson::Value* pRead,
                                             JsonAllocator& allocator) const
{
    rapidjson::Value out(rapidjson::kObjectType);
    // Reverse map from each read entry to the material id Capture paired it with.
    std::unordered_map<const rapidjson::Value*, unsigned int> readIds;
    for (const auto& [id, member] : m_Materials)
        readIds[member.pRead] = id;
    // A scene entry without an editor counts as absent, so its read entry is dropped.
    const auto entryOf = [&](unsigned int id) -> const MaterialEntry*
    {
        for (const MaterialEntry& entry : scene.GetMaterials())
            if (entry.Id == id && entry.Editor)
                return &entry;
        return nullptr;
    };
    if (pRead && pRead->IsObject())
        for (auto it = pRead->MemberBegin(); it != pRead->MemberEnd(); ++it)
        {
            rapidjson::Value value;
            const auto read = readIds.find(&it->value);
            if (read == readIds.end())
            {
                // An entry the scene did not take (an unknown type, an id
                // taken twice): kept as it was.
                value.CopyFrom(it->value, allocator);
            }
            else if (const MaterialEntry* pEntry = entryOf(read->second))
            {
                const rapidjson::Value now = WriteMaterial(*pEntry, allocator);
                // The read entry, the current output and the load-time baseline all go to
                // JsonMerge::Merge, which produces the written value.
                JsonMerge::Merge(&it->value, now, &m_Materials.at(read->second).Baseline, value, allocator);
            }
            else
            {
                continue; // removed in the editor
            }
            Add(out, it->name, value, allocator);
        }
    // Scene materials with no record, whether added in the editor or never matched, are appended
    // under their name made unique.
    for (const MaterialEntry& entry : scene.GetMaterials())
    {
        if (!entry.Editor || m_Materials.contains(entry.Id))
            continue;
        rapidjson::Value value = WriteMaterial(entry, allocator);
        Add(out, FreeKey(out, entry.Name), value, allocator);
    }
    return out;
}

rapidjson::Value LevelRecord::WriteRoots(EditingScene& scene, const rapidjson::Value* pRead,
                                         JsonAllocator& allocator) const
{
    // Which object each member read became; copies share their source's
    // and are never taken for it.
    std::unordered_map<const rapidjson::Value*, GameObject*> objectsRead;
    for (const auto& [pObject, member] : m_Objects)
        if (member.pRead && !member.IsCopy)
            objectsRead[member.pRead] = const_cast<GameObject*>(pObject);

    // Objects written in read order, so the loop over roots that follows does not write them
    // again.
    rapidjson::Value out(rapidjson::kObjectType);
    std::unordered_set<const GameObject*> written;
    if (pRead && pRead->IsObject())
        for (auto it = pRead->MemberBegin(); it != pRead->MemberEnd(); ++it)
        {
            rapidjson::Value value;
            const auto read = objectsRead.find(&it->value);
            // The cases split on whether the reader would have made an object from this member.
            if (read == objectsRead.end())
            {
                if (it->value.IsObject() && !SkippedByReader(it->value))
                    continue;                         // read once, deleted since
                value.CopyFrom(it->value, allocator); // never read: kept
            }
            else
            {
                GameObject* pObject = read->second;
                if (pObject->GetParent() || !IsWritten(pObject))
                    continue; // moved below another object, or hidden since
                value = WriteObject(scene, pObject, allocator, objectsRead);
                written.insert(pObject);
            }
            Add(out, it->name, value, allocator);
        }
    // Roots not written in read order follow: new ones, ones moved to the root, and copies, each
    // keyed by its name made unique among the members already added.
    for (GameObject* pRoot : scene.GetRoots())
    {
        if (written.contains(pRoot) || !IsWritten(pRoot))
            continue;
        rapidjson::Value value = WriteObject(scene, pRoot, allocator, objectsRead);
        std::string wanted = NarrowBytes(pRoot->GetName());
        Add(out, FreeKey(out, wanted), value, allocator);
    }
    return out;
}

// With a read member, the object is rebuilt in the read order: children and inspectors are found
// through the reverse maps, own fields merge with the baseline, and everything else is copied.
// Members the read lacked follow: own fields, then inspectors that read nothing, then children not
// yet written. Without a read member it is written from its current state.
rapidjson::Value
LevelRecord::WriteObject(EditingScene& scene, GameObject* pObject, JsonAllocator& allocator,
                         const std::unordered_map<const rapidjson::Value*, GameObject*>& objectsRead) const
{
    rapidjson::Value fields(rapidjson::kObjectType);
    JsonWriteString(NarrowBytes(pObject->GetName()), "name", fields, allocator);
    JsonWriteBool(pObject->IsActive(), "Active", fields, allocator);
    JsonWriteUInt(static_cast<unsigned int>(pObject->GetTag()), "Tag", fields, allocator);

    const auto* pInspectors = scene.GetInspectors(pObject);
    // Reverse map from read member to the inspector of this object that read it.
    std::unordered_map<const rapidjson::Value*, Editor*> inspectorsRead;
    if (pInspectors)
        for (Editor* pInspector : *pInspectors)
            if (const auto it = m_Inspectors.find(pInspector); it != m_Inspectors.end() && it->second.pRead)
                inspectorsRead[it->second.pRead] = pInspector;

    rapidjson::Value out(rapidjson::kObjectType);
    std::unordered_set<const Editor*> written;
    std::unordered_set<const GameObject*> childrenWritten;
    const auto record = m_Objects.find(pObject);
    const Member* pMember = record != m_Objects.end() ? &record->second : nullptr;
    // A copy shares its source's read member, so its fields and inspectors merge against that
    // member too.
    if (pMember && pMember->pRead && pMember->pRead->IsObject())
    {
        const rapidjson::Value& read = *pMember->pRead;
        const auto dropped = [&](const rapidjson::Value* pValue)
        { return std::find(pMember->Dropped.begin(), pMember->Dropped.end(), pValue) != pMember->Dropped.end(); };
        for (auto it = read.MemberBegin(); it != read.MemberEnd(); ++it)
        {
            rapidjson::Value value;
            if (it->value.IsObject() && it->name == "GameObject")
            {
                const auto child = objectsRead.find(&it->value);
                if (child != objectsRead.end())
                {
                    GameObject* pChild = child->second;
                    // A child now under another parent, already written, or hidden is skipped
                    // here. A child moved here from elsewhere is written by the loop over children
                    // below.
                    if (pChild->GetParent() != pObject || childrenWritten.contains(pChild) || !IsWritten(pChild))
                        continue;
                    value = WriteObject(scene, pChild, allocator, objectsRead);
                    childrenWritten.insert(pChild);
                }
                else if (SkippedByReader(it->value))
                {
                    value.CopyFrom(it->value, allocator); // never read: kept
                }
                else
                {
                    // Read once and deleted since; or a copy's, whose
                    // children are objects of its own, written below.
                    continue;
                }
            }
            else if (it->value.IsObject())
            {
                const auto inspector = inspectorsRead.find(&it->value);
                if (inspector != inspectorsRead.end())
                {
                    Editor* pInspector = inspector->second;
                    if (written.contains(pInspector))
                        continue; // a transform read twice is written once
                    written.insert(pInspector);
                    const rapidjson::Value now = InspectorRecord(pInspector, allocator);
                    // An inspector that writes nothing now has its member left out.
                    if (now.IsNull())
                        continue;
                    JsonMerge::Merge(&it->value, now, &m_Inspectors.at(pInspector).Baseline, value, allocator);
                }
                else if (dropped(&it->value))
                {
                    continue;
                }
                else
                {
                    value.CopyFrom(it->value, allocator); // a type nothing here reads
                }
            }
            else if (const rapidjson::Value* pNow = JsonMerge::Find(fields, it->name))
            {
                // Own fields present in the read (name, Active, Tag) go to Merge with the read
                // value, the current value and the baseline value, which may be missing.
                JsonMerge::Merge(&it->value, *pNow, JsonMerge::Find(pMember->Baseline, it->name), value, allocator);
            }
            else
            {
                // Any other plain member is copied as read.
                value.CopyFrom(it->value, allocator);
            }
            Add(out, it->name, value, allocator);
        }
        // Own fields the read lacked are added only when Merge returns true for them against the
        // baseline.
        for (const auto& field : std::as_const(fields).GetObject())
        {
            if (JsonMerge::Find(read, field.name))
                continue;
            rapidjson::Value value;
            if (JsonMerge::Merge(nullptr, field.value, JsonMerge::Find(pMember->Baseline, field.name), value,
                                 allocator))
                Add(out, field.name, value, allocator);
        }
    }
    else
    {
        // Nothing read: the fields are written as they stand now.
        out.CopyFrom(fields, allocator);
    }

    // Inspectors not paired with a read member are added under the inspector's name, only when
    // Merge returns true.
    if (pInspectors)
        for (Editor* pInspector : *pInspectors)
        {
            if (written.contains(pInspector))
                continue;
            const rapidjson::Value now = InspectorRecord(pInspector, allocator);
            if (now.IsNull())
                continue;
            const auto it = m_Inspectors.find(pInspector);
            rapidjson::Value value;
            if (JsonMerge::Merge(nullptr, now, it != m_Inspectors.end() ? &it->second.Baseline : nullptr, value,
                                 allocator))
                Add(out, pInspector->GetName(), value, allocator);
        }
    // Children still unwritten go last, each under the key "GameObject"; repeated keys are allowed
    // here, as in the read.
    for (GameObject* pChild : pObject->GetChildren())
    {
        if (childrenWritten.contains(pChild) || !IsWritten(pChild))
            continue;
        rapidjson::Value value = WriteObject(scene, pChild, allocator, objectsRead);
        Add(out, std::string("GameObject"), value, allocator);
    }
    return out;
}

#pragma once
#include "game/json/RapidJson.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Editor;
class EditingScene;
class GameObject;
struct MaterialEntry;

// The level as it was read, and what the scene wrote right after reading
// it. Writing the level back keeps every member the editor did not change
// exactly as read (in its place, numbers as written), keeps what nothing
// here reads (components of unknown types, members no inspector reads,
// objects the reader skips, top-level members), and puts what the editor
// made after what was read.
class LevelRecord
{
    struct Member
    {
        // Declared, so that clang takes it as constructible inside this
        // class's definition (std::optional<Member> below) without
        // weighing the member initialisers first.
        Member() noexcept {}
        const rapidjson::Value* pRead = nullptr; // in m_Read; null: none
        rapidjson::Value Baseline;               // in m_Baselines
        // A copy's: pRead is its source's, never taken for the copy itself.
        bool IsCopy = false;
        // Component members read, whose components were removed since.
        std::vector<const rapidjson::Value*> Dropped;
    };

public:
    // What the record holds for an object (and the saved objects below it,
    // in tree order) and for its inspectors, in list order: an edit keeps
    // it to give it to the objects that later replace these, read from
    // what they wrote.
    class Saved
    {
        friend class LevelRecord;
        struct Object
        {
            std::optional<Member> Record;
            std::vector<std::optional<Member>> Inspectors;
        };
        rapidjson::Document m_Store;
        std::vector<Object> m_Objects;
    };
    Saved Save(EditingScene& scene, const GameObject* pObject, bool withSubtree) const;
    // The same shape again (objects that were not saved are passed over).
    void Restore(EditingScene& scene, const GameObject* pObject, const Saved& saved, bool withSubtree);
    // A material entry of this id was read (its place in the file is kept).
    bool HasMaterial(unsigned int id) const { return m_Materials.contains(id); }

    // Right after the scene read text (a file's bytes): the objects and
    // inspectors it made are matched with the members they came from.
    // firstRoot: the scene's first root the read made.
    void Capture(EditingScene& scene, const std::string& text, std::size_t firstRoot);
    // An empty level (nothing read).
    void Clear();
    // The whole level as text, pretty printed as the shipped levels are.
    std::string Write(EditingScene& scene) const;
    rapidjson::Document WriteDocument(EditingScene& scene) const;

    // A copy made of source starts from source's record: what source kept
    // unread is kept for it too. Trees of the same shape.
    void CopyRecord(const GameObject* pSource, const GameObject* pCopy);
    // The same for the inspectors of a copy, in the same order as source's.
    void CopyInspectorRecords(const std::vector<Editor*>& from, const std::vector<Editor*>& to);
    // Before an object is deleted: its record, and its subtree's, go (a
    // later object at the same address must not inherit them).
    void ForgetTree(const GameObject* pObject);
    // An inspector discarded with its component: what it read is not
    // written back.
    void ForgetInspector(const GameObject* pOwner, const Editor* pInspector);

    // What an object's own inspectors write now (its children left out),
    // for the editor's own copies: references whose targets went are
    // written with the ids they named.
    static rapidjson::Value WriteOwnMembers(EditingScene& scene, GameObject* pObject, JsonAllocator& allocator);
    // The writer writes it (a named object, not an editor preview).
    static bool IsWritten(const GameObject* pObject);
    // A material entry as the level's "Materials" holds it.
    static rapidjson::Value WriteMaterial(const MaterialEntry& entry, JsonAllocator& allocator);

private:
    static void CopyMember(const Member& from, Member& to, JsonAllocator& allocator);
    void CaptureObject(EditingScene& scene, GameObject* pObject, const rapidjson::Value& read);
    rapidjson::Value WriteObject(EditingScene& scene, GameObject* pObject, JsonAllocator& allocator,
                                 const std::unordered_map<const rapidjson::Value*, GameObject*>& objectsRead) const;
    rapidjson::Value WriteMaterials(EditingScene& scene, const rapidjson::Value* pRead, JsonAllocator& allocator) const;
    rapidjson::Value WriteRoots(EditingScene& scene, const rapidjson::Value* pRead, JsonAllocator& allocator) const;

    rapidjson::Document m_Read;
    rapidjson::Document m_Baselines;
    // Objects: their "name", "Active" and "Tag" as written after the read.
    std::unordered_map<const GameObject*, Member> m_Objects;
    std::unordered_map<const Editor*, Member> m_Inspectors;
    // Material entries by id.
    std::unordered_map<unsigned int, Member> m_Materials;
};

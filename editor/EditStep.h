#pragma once
#include "editor/LevelRecord.h"
#include "game/json/RapidJson.h"

#include <vector>

// One step of the undo list: what one edit changed, before and after, as
// the level's files write it (the JSON of an object or of a material).
// Objects are named by the handles of LevelEdits, which stay with an
// object across the objects that replace it.
struct EditStep
{
    enum class Kind
    {
        Members,  // an object's own members (fields, name, flags, components)
        Tree,     // an object with its subtree created or deleted
        Move,     // an object moved below another parent
        Material, // a material entry added, removed or changed
    };

    Kind What = Kind::Members;
    int Object = 0;
    // Members: the object's own members; Material: the entry (null: there
    // is none); Tree: the subtree (in Before).
    rapidjson::Document Before;
    rapidjson::Document After;
    // Members: the object's record; Tree: the subtree's (in RecordsBefore).
    LevelRecord::Saved RecordsBefore;
    LevelRecord::Saved RecordsAfter;
    // Tree: the subtree is there after the step (made) or before it
    // (deleted); the handles of its saved objects, in tree order.
    bool Created = false;
    std::vector<int> Handles;
    // Tree (Before only) and Move: the parent's handle (0: the level) and
    // the index among its children (or among the scene's roots).
    int ParentBefore = 0;
    int IndexBefore = 0;
    int ParentAfter = 0;
    int IndexAfter = 0;
    unsigned int MaterialId = 0;
};

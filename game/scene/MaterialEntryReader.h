#pragma once
#include "game/json/RapidJson.h"

struct MaterialEntry;

// One entry of a scene's "Materials": "id", "name" and "type", then the
// material from the material registry and its inspector, which reads the
// rest of the entry. An entry that is no object is skipped (false, with a
// warning). An unknown type leaves material and inspector null.
bool JsonReadMaterialEntry(MaterialEntry& entry, const rapidjson::Value& entryObject);
// The entry whose inspector reads the rest of it right now on this thread
// (its id, name and type are read), else null: messages of the read name it.
const MaterialEntry* MaterialEntryBeingRead();

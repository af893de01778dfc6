#include "game/scene/MaterialEntryReader.h"

#include "engine/core/Logger.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/Editor.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/scene/MaterialEntry.h"

namespace
{
thread_local const MaterialEntry* t_pEntryBeingRead = nullptr;
}

const MaterialEntry* MaterialEntryBeingRead() { return t_pEntryBeingRead; }

bool JsonReadMaterialEntry(MaterialEntry& entry, const rapidjson::Value& entryObject)
{
    if (!entryObject.IsObject())
    {
        Logger::LogWarning(L"Material entry is not a JSON object: skipped");
        return false;
    }
    JsonReadUInt(entry.Id, "id", entryObject);
    JsonReadString(entry.Name, "name", entryObject);
    JsonReadString(entry.Type, "type", entryObject);
    entry.Material = MaterialRegistry::Create(entry.Type);
    // Both registries name an unknown type; the inspector registry refuses a
    // key that is no material type, so it never inspects a null material.
    entry.Editor = EditorRegistry::CreateEditor(entry.Type, entry.Material);
    if (entry.Editor)
    {
        const MaterialEntry* pOuter = t_pEntryBeingRead;
        t_pEntryBeingRead = &entry;
        entry.Editor->Deserialize(entryObject);
        t_pEntryBeingRead = pOuter;
    }
    return true;
}

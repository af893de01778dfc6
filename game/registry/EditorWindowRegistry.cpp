/*
 * Keeps the asset-window creators in a map built on first use; Create calls the creator stored
 * under a key with the owning scene, and Keys lists the names sorted.
 */
#include "game/registry/EditorWindowRegistry.h"

#include "game/registry/RegistryMap.h"

namespace
{
RegistryMap<EditorWindowCreator>& Map()
{
    static RegistryMap<EditorWindowCreator> map;
    return map;
}
}

void EditorWindowRegistry::Register(const std::string& key, EditorWindowCreator creator) { Map().Add(key, creator); }

EditorWindow* EditorWindowRegistry::Create(const std::string& key, FileScene* pOwner)
{
    const EditorWindowCreator* pCreator = Map().Find(key);
    return pCreator ? (*pCreator)(pOwner) : nullptr;
}

std::vector<std::string> EditorWindowRegistry::Keys() { return Map().Keys(); }

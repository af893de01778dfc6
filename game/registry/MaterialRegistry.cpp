/*
 * Maps material type names to creators in a map built on first use; Create hands the caller a new
 * material, and an unknown name logs the not-serializeable warning before giving null.
 */
#include "game/registry/MaterialRegistry.h"

#include "game/registry/RegistryMap.h"

namespace
{
RegistryMap<MaterialCreator>& Map()
{
    static RegistryMap<MaterialCreator> map;
    return map;
}
}

void MaterialRegistry::Register(const std::string& key, MaterialCreator creator) { Map().Add(key, creator); }

Material* MaterialRegistry::Create(const std::string& key)
{
    const MaterialCreator* pCreator = Map().Find(key);
    if (!pCreator)
    {
        WarnNotSerializeable(key);
        return nullptr;
    }
    return (*pCreator)();
}

bool MaterialRegistry::Contains(const std::string& key) { return Map().Find(key) != nullptr; }

std::vector<std::string> MaterialRegistry::Keys() { return Map().Keys(); }

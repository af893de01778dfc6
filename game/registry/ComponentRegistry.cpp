#include "game/registry/ComponentRegistry.h"

#include "game/registry/RegistryMap.h"

namespace
{
RegistryMap<ComponentCreator>& Map()
{
    static RegistryMap<ComponentCreator> map;
    return map;
}
}

void ComponentRegistry::Register(const std::string& key, ComponentCreator creator) { Map().Add(key, creator); }

BaseComponent* ComponentRegistry::Create(const std::string& key)
{
    const ComponentCreator* pCreator = Map().Find(key);
    if (!pCreator)
        pCreator = Map().Find(key + "Component");
    if (!pCreator)
    {
        WarnNotSerializeable(key);
        return nullptr;
    }
    return (*pCreator)();
}

bool ComponentRegistry::Contains(const std::string& key) { return Map().Find(key) != nullptr; }

std::vector<std::string> ComponentRegistry::Keys() { return Map().Keys(); }

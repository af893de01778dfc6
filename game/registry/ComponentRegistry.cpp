/*
 * Maps the component keys of scene files to creator functions, and component types back to their
 * keys. Both tables are function-local statics built on first use, so registration lists run from
 * static initializers work in any order. Create tries the exact key first, then the key with
 * "Component" appended.
 */
#include "game/registry/ComponentRegistry.h"

#include "engine/scene/BaseComponent.h"
#include "game/registry/RegistryMap.h"

#include <typeindex>
#include <unordered_map>

namespace
{
RegistryMap<ComponentCreator>& Map()
{
    static RegistryMap<ComponentCreator> map;
    return map;
}

std::unordered_map<std::type_index, std::string>& KeysByType()
{
    static std::unordered_map<std::type_index, std::string> keys;
    return keys;
}
}

void ComponentRegistry::Register(const std::string& key, ComponentCreator creator) { Map().Add(key, creator); }

void ComponentRegistry::RegisterType(const std::string& key, const std::type_info& type)
{
    // emplace keeps the first key registered for a type and ignores later ones, which is why KeyOf
    // reports the first.
    KeysByType().emplace(type, key);
}

std::string ComponentRegistry::KeyOf(const BaseComponent& component)
{
    // typeid of the reference yields the dynamic type, so a subclass that is not registered itself
    // gets an empty key.
    const auto found = KeysByType().find(typeid(component));
    return found == KeysByType().end() ? std::string() : found->second;
}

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

// Only the exact key is checked, without the "Component" fallback that Create uses.
bool ComponentRegistry::Contains(const std::string& key) { return Map().Find(key) != nullptr; }

std::vector<std::string> ComponentRegistry::Keys() { return Map().Keys(); }

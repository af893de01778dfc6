/*
 * Maps keys to inspector creators, each tagged with the kind of target it takes (component,
 * material or post effect), so that one map serves all three CreateEditor overloads. A key matches
 * only for the kind being asked for. Create tries the key, then the key plus "Component", and
 * warns when neither matches. It passes the target as void* together with the key that matched.
 * FindCreator alone ignores the kind.
 */
#include "game/registry/EditorRegistry.h"

#include "game/registry/RegistryMap.h"

namespace
{
struct Entry
{
    EditorTarget Kind;
    EditorCreator Creator;
};

RegistryMap<Entry>& Map()
{
    static RegistryMap<Entry> map;
    return map;
}

const Entry* FindOfKind(const std::string& key, EditorTarget kind)
{
    const Entry* pEntry = Map().Find(key);
    // A key registered for another kind counts as absent here.
    return pEntry && pEntry->Kind == kind ? pEntry : nullptr;
}

Editor* Create(const std::string& key, EditorTarget kind, void* pTarget)
{
    // Holds the key that actually matched. For example, "Sound" found through the fallback reaches
    // the creator as "SoundComponent".
    std::string found = key;
    const Entry* pEntry = FindOfKind(key, kind);
    if (!pEntry)
    {
        found = key + "Component";
        pEntry = FindOfKind(found, kind);
    }
    if (!pEntry)
    {
        WarnNotSerializeable(key);
        return nullptr;
    }
    // A null target returns null only after the lookup, so an unknown key still warns.
    if (!pTarget)
        return nullptr;
    // The creator receives the target as void* and has to treat it as the type its kind stands
    // for.
    return pEntry->Creator(pTarget, found);
}
}

void EditorRegistry::Register(const std::string& key, EditorTarget kind, EditorCreator creator)
{
    Map().Add(key, Entry{kind, creator});
}

Editor* EditorRegistry::CreateEditor(const std::string& key, BaseComponent* pTarget)
{
    // Each overload fixes the kind from its parameter type, so a creator registered for materials
    // is never handed a component.
    return Create(key, EditorTarget::Component, pTarget);
}

Editor* EditorRegistry::CreateEditor(const std::string& key, Material* pTarget)
{
    return Create(key, EditorTarget::Material, pTarget);
}

Editor* EditorRegistry::CreateEditor(const std::string& key, IPostProcessingMaterial* pTarget)
{
    return Create(key, EditorTarget::PostEffect, pTarget);
}

bool EditorRegistry::Contains(const std::string& key, EditorTarget kind) { return FindOfKind(key, kind) != nullptr; }

std::vector<std::string> EditorRegistry::Keys(EditorTarget kind)
{
    std::vector<std::string> keys;
    // Keys come in RegistryMap's order, filtered to the asked kind by a second lookup per key.
    for (const std::string& key : Map().Keys())
        if (FindOfKind(key, kind))
            keys.push_back(key);
    return keys;
}

EditorCreator EditorRegistry::FindCreator(const std::string& key)
{
    const Entry* pEntry = Map().Find(key);
    // Unlike every other lookup here, the kind is not checked.
    return pEntry ? pEntry->Creator : nullptr;
}

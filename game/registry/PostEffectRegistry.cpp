/*
 * Maps post-effect names to creators in a map built on first use; Create returns a new effect for
 * the caller, or null without any warning for an unknown name.
 */
#include "game/registry/PostEffectRegistry.h"

#include "game/registry/RegistryMap.h"

namespace
{
RegistryMap<PostEffectCreator>& Map()
{
    static RegistryMap<PostEffectCreator> map;
    return map;
}
}

void PostEffectRegistry::Register(const std::string& key, PostEffectCreator creator) { Map().Add(key, creator); }

IPostProcessingMaterial* PostEffectRegistry::Create(const std::string& key)
{
    const PostEffectCreator* pCreator = Map().Find(key);
    return pCreator ? (*pCreator)() : nullptr;
}

bool PostEffectRegistry::Contains(const std::string& key) { return Map().Find(key) != nullptr; }

std::vector<std::string> PostEffectRegistry::Keys() { return Map().Keys(); }

#pragma once
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

// Storage shared by the type registries: a map from a narrow key to a
// creator. Each registry keeps its map as a function-local static, so no
// registry depends on the order in which translation units are initialised.
// The registries hold what the modules' registration calls put there (the
// game makes them at start-up); a key added again replaces its creator, so a
// registration made twice changes nothing.
template <typename Creator>
class RegistryMap
{
public:
    void Add(const std::string& key, Creator creator) { m_Map[key] = creator; }
    const Creator* Find(const std::string& key) const
    {
        const auto it = m_Map.find(key);
        return it == m_Map.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        keys.reserve(m_Map.size());
        for (const auto& [key, creator] : m_Map)
            keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    std::unordered_map<std::string, Creator> m_Map;
};

// The warning of an unknown key: "Object of type <key> not serializeable!".
void WarnNotSerializeable(const std::string& key);

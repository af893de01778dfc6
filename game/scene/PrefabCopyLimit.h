#pragma once
#include <cstddef>
#include <string>

class GameObject;

// Bounds the copies a prefab makes of itself (PrefabLineage tells them): the
// objects of such copies count against their prefab while their root lives.
// A prefab whose copies make copies in turn would otherwise fill memory in
// seconds; past the bound none is made, and the file is named once per level
// load. Spawners of other prefabs, and a prefab that replaces itself or makes
// a few copies on purpose, never come near it.
class PrefabCopyLimit final
{
public:
    static constexpr std::size_t MaxLiveObjects = 4096;

    PrefabCopyLimit() = delete;

    // False, with the warning, when the live copies of the prefab hold the
    // bound's worth of objects already.
    static bool Allows(const std::string& path);
    // Counts a copy just made: its root and the objects read with it.
    static void Count(const std::string& path, const GameObject& root, std::size_t objects);
};

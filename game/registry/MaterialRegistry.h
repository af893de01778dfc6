#pragma once
#include <string>
#include <vector>

class Material;

using MaterialCreator = Material* (*)();

// Material type names (the class names) to creators; the caller owns the
// material.
class MaterialRegistry final
{
public:
    // Exact, case-sensitive; an unknown key warns and gives null.
    static Material* Create(const std::string& key);
    static bool Contains(const std::string& key);
    static std::vector<std::string> Keys();

    static void Register(const std::string& key, MaterialCreator creator);
};

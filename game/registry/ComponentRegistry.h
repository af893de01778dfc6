#pragma once
#include <string>
#include <vector>

class BaseComponent;

using ComponentCreator = BaseComponent* (*)();

// Component type keys of scene files to creators of the component with its
// type's defaults. The caller owns what Create returns.
class ComponentRegistry final
{
public:
    // Exact, case-sensitive; then key + "Component"; else a warning and null.
    static BaseComponent* Create(const std::string& key);
    static bool Contains(const std::string& key);
    static std::vector<std::string> Keys();

    // For the registration lists only.
    static void Register(const std::string& key, ComponentCreator creator);
};

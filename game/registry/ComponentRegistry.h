#pragma once
#include <string>
#include <typeinfo>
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
    // The key a component's exact type was first registered under, for
    // messages ("Sound"); empty for a type registered under none.
    static std::string KeyOf(const BaseComponent& component);

    // For the registration lists only.
    static void Register(const std::string& key, ComponentCreator creator);
    static void RegisterType(const std::string& key, const std::type_info& type);
};

#pragma once
#include <memory>
#include <string>
#include <vector>

// The prefab files an instance descends from: the prefab it is an instance
// of, and those of the instances its spawner lay in. A prefab reference read
// while an instance is read takes that instance's lineage, so an instance
// whose prefab is already in its spawner's lineage is a copy the prefab makes
// of itself, directly or through other prefabs.
class PrefabLineage final
{
public:
    // Sorted and distinct; null for none (a reference read from a level).
    using Paths = std::shared_ptr<const std::vector<std::string>>;

    PrefabLineage() = delete;

    // The lineage of the instance being read right now; null outside one.
    static const Paths& Current();
    static bool Contains(const Paths& lineage, const std::string& path);
    // The lineage with path added (the same one when it holds it already, so
    // a prefab spawning itself again and again grows nothing).
    static Paths With(const Paths& lineage, const std::string& path);

    // Makes a lineage the current one while an instance is read.
    class Scope
    {
    public:
        explicit Scope(Paths lineage);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Paths m_Previous;
    };
};

/*
 * Keeps the lineage of the instance being read in one static, which Scope sets and restores. A
 * lineage is a sorted shared vector that is never changed, so With copies it before inserting.
 */
#include "game/scene/PrefabLineage.h"

#include <algorithm>

namespace
{
PrefabLineage::Paths& CurrentLineage()
{
    static PrefabLineage::Paths lineage;
    return lineage;
}
}

const PrefabLineage::Paths& PrefabLineage::Current() { return CurrentLineage(); }

bool PrefabLineage::Contains(const Paths& lineage, const std::string& path)
{
    // Null holds nothing. The binary search relies on With keeping the vector sorted.
    return lineage && std::binary_search(lineage->begin(), lineage->end(), path);
}

PrefabLineage::Paths PrefabLineage::With(const Paths& lineage, const std::string& path)
{
    if (Contains(lineage, path))
        return lineage;
    auto paths =
        lineage ? std::make_shared<std::vector<std::string>>(*lineage) : std::make_shared<std::vector<std::string>>();
    // Inserting "b" into {"a","c"} yields {"a","b","c"}.
    paths->insert(std::upper_bound(paths->begin(), paths->end(), path), path);
    return paths;
}

// Nested scopes must end in reverse order, since each restores the lineage it replaced.
PrefabLineage::Scope::Scope(Paths lineage) : m_Previous(std::move(CurrentLineage()))
{
    CurrentLineage() = std::move(lineage);
}

PrefabLineage::Scope::~Scope() { CurrentLineage() = std::move(m_Previous); }

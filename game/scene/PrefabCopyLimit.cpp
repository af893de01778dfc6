#include "game/scene/PrefabCopyLimit.h"

#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "platform/strings/WideString.h"

#include <unordered_map>
#include <vector>

namespace
{
struct Copy
{
    const BaseComponent* pRoot; // the root's transform, compared, never followed
    int Id;
    std::size_t Objects;
};

struct Copies
{
    std::vector<Copy> List;
    std::size_t Objects = 0;
    std::size_t Refusals = 0;
};

std::unordered_map<std::string, Copies>& CopiesByPrefab()
{
    static std::unordered_map<std::string, Copies> copies;
    return copies;
}

// A copy lives while its root's transform is still the one under its id.
bool IsAlive(const Copy& copy) { return ReferenceType<BaseComponent>::GetById(copy.Id) == copy.pRoot; }

void ForgetTheGone(Copies& copies)
{
    std::erase_if(copies.List, [](const Copy& copy) { return !IsAlive(copy); });
    copies.Objects = 0;
    for (const Copy& copy : copies.List)
        copies.Objects += copy.Objects;
}
}

bool PrefabCopyLimit::Allows(const std::string& path)
{
    const auto found = CopiesByPrefab().find(path);
    if (found == CopiesByPrefab().end())
        return true;
    Copies& copies = found->second;
    // Gone copies are looked for only at the bound, and not at every refusal:
    // a prefab held there asks many times a frame.
    if (copies.Objects >= MaxLiveObjects && copies.Refusals++ % 64 == 0)
        ForgetTheGone(copies);
    if (copies.Objects < MaxLiveObjects)
        return true;
    const std::wstring widePath = WidenBytes(path);
    const FileReport report("self-copying prefab", widePath);
    Logger::LogWarning(L"Prefab file " + widePath + L" keeps making copies of itself: no more are made while its " +
                       std::to_wstring(copies.Objects) + L" copied objects live");
    return false;
}

void PrefabCopyLimit::Count(const std::string& path, const GameObject& root, std::size_t objects)
{
    const TransformComponent* pTransform = root.GetTransform();
    if (!pTransform)
        return;
    Copies& copies = CopiesByPrefab()[path];
    copies.List.push_back({pTransform, pTransform->GetId(), objects});
    copies.Objects += objects;
}

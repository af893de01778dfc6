/*
 * Warns about references that name a component of the wrong kind, and logs each distinct case once
 * per level load. Tell describes the holder and what was found. It then keys the warning on the
 * file, the holder, the reference key and the id in a set shared for the whole process, and skips
 * any key already there. BeginLoad clears that set, so the next load reports every case again.
 */
#include "game/scene/ReferenceReport.h"

#include "engine/core/Logger.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/registry/ComponentRegistry.h"
#include "platform/strings/WideString.h"

#include <unordered_set>

namespace
{
// A function-local static, built on first use and shared by Tell and BeginLoad.
std::unordered_set<std::wstring>& Told()
{
    static std::unordered_set<std::wstring> told;
    return told;
}

// "the Sound component of object "Music"", or what is known of it.
std::wstring Described(const BaseComponent& component)
{
    // An empty key means the registry knows no type for this component, so the text says that
    // instead of naming a type.
    const std::string key = ComponentRegistry::KeyOf(component);
    std::wstring text =
        key.empty() ? L"a component of an unregistered type" : L"the " + WidenBytes(key) + L" component";
    if (const GameObject* pObject = component.GetGameObject())
        text += L" of object \"" + pObject->GetName() + L"\"";
    return text;
}

// Chooses "a" or "an" from the first character only, and only lowercase vowels count: "event"
// gives "an event". pWords must not be null.
std::wstring Article(const char* pWords)
{
    const char first = pWords[0];
    const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o' || first == 'u';
    return (vowel ? L"an " : L"a ") + WidenBytes(pWords);
}
}

void ReferenceReport::Tell(const std::wstring& file, const std::vector<PendingReferences::WrongKind>& wrong)
{
    for (const PendingReferences::WrongKind& reference : wrong)
    {
        const std::wstring holder = reference.pHolder ? Described(*reference.pHolder) : L"a component";
        // A reference that names its own holder is worded as such, so the same component is not
        // described twice in one line.
        const std::wstring found =
            reference.pFound == reference.pHolder ? L"its own holder" : Described(*reference.pFound);
        const std::wstring key = WidenBytes(reference.Key);
        // The holder's kind and object name tell one holder from another.
        if (!Told().insert(file + L'\n' + holder + L'\n' + key + L'\n' + std::to_wstring(reference.FileId)).second)
            continue;
        // Reached only by the first occurrence of this combination since BeginLoad, because the
        // set insert above rejects repeats.
        Logger::LogWarning(L"ReferenceReport> File " + file + L": the reference \"" + key + L"\" of " + holder +
                           L" names id " + std::to_wstring(reference.FileId) + L", " + found + L", which is not " +
                           Article(reference.pWanted) + L": the reference is left empty");
    }
}

// Clearing here lets warnings repeat across loads but not across the instances read within one
// load.
void ReferenceReport::BeginLoad() { Told().clear(); }

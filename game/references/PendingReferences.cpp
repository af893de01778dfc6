/*
 * Holds one static queue of reference fields read from a file, each with its offset-adjusted id
 * for resolving and its id as written for reporting. Drain swaps the queue out, resolves each
 * entry whose holder still lives, and reports those whose id named a component of another kind. It
 * then calls ClearCache on them. The id offset is shared static state read by Add, so it has to be
 * set before a prefab instance is read.
 */
#include "game/references/PendingReferences.h"

#include "engine/scene/BaseComponent.h"
#include "game/references/GenericPointerRef.h"

#include <cstdint>

int PendingReferences::s_IdOffset = 0;

std::vector<PendingReferences::Entry>& PendingReferences::Queue()
{
    static std::vector<Entry> queue;
    return queue;
}

void PendingReferences::Add(GenericPointerRef* pReference, int fileId, const BaseComponent* pOwner,
                            std::string_view key)
{
    // A null reference is ignored.
    if (pReference)
        Queue().push_back(Entry{pReference, ApplyIdOffset(fileId), fileId, pOwner, std::string(key)});
}

std::vector<PendingReferences::WrongKind> PendingReferences::Drain()
{
    // Taken out first: a Resolve that reads further files queues anew.
    std::vector<Entry> entries;
    entries.swap(Queue());
    // An entry queued without an owner always counts as alive.
    const auto alive = [](const Entry& entry)
    { return !entry.pOwner || ReferenceType<BaseComponent>::IsRegistered(entry.pOwner); };
    std::vector<WrongKind> wrong;
    for (const Entry& entry : entries)
    {
        // A destroyed holder took its embedded field with it, so its entry is skipped before
        // Resolve touches it.
        if (!alive(entry) || entry.pReference->Resolve(entry.Id))
            continue;
        // Resolve failed but the id names something, so it is the wrong kind. For example, id 7
        // naming a sound component for a model reference gives pWanted "model". An id that names
        // nothing is not reported.
        if (const BaseComponent* pFound = ReferenceType<BaseComponent>::GetById(entry.Id))
            wrong.push_back({entry.pOwner, entry.Key, entry.FileId, pFound, entry.pReference->GetTargetKind()});
    }
    // ClearCache runs in a separate pass, only after every entry has resolved.
    for (const Entry& entry : entries)
        if (alive(entry))
            entry.pReference->ClearCache();
    return wrong;
}

std::size_t PendingReferences::Count() { return Queue().size(); }

int PendingReferences::GetIdOffset() { return s_IdOffset; }

void PendingReferences::SetIdOffset(int offset) { s_IdOffset = offset; }

int PendingReferences::ApplyIdOffset(int id)
{
    // Unsigned addition wraps instead of overflowing a signed int. For example, id 2147483647 plus
    // offset 1 gives -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(s_IdOffset));
}

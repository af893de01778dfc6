/*
 * Keeps a set of live references while tracking is on, so that an editing host's ReattachAll can
 * reconnect references whose targets come back. Reading a reference does not resolve it: it queues
 * the field and its id with PendingReferences. Writing stores the serialized id. Both constructors
 * call Track and the destructor erases the reference from the set. Only references constructed
 * after TrackLive(true) are ever tracked.
 */
#include "game/references/GenericPointerRef.h"

#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"

#include <unordered_set>

namespace
{
// Never freed: references of static objects may outlive every other static.
std::unordered_set<GenericPointerRef*>& Tracked()
{
    // Built on first use, so references constructed during static initialization still find the
    // set.
    static auto* pTracked = new std::unordered_set<GenericPointerRef*>();
    return *pTracked;
}
}

void GenericPointerRef::Track()
{
    // A reference made while tracking is off is not added later, so ReattachAll never sees it.
    if (s_Tracking)
        Tracked().insert(this);
}

GenericPointerRef::~GenericPointerRef()
{
    // The empty test skips the hash lookup in the game, which tracks nothing.
    if (!Tracked().empty())
        Tracked().erase(this);
}

void GenericPointerRef::TrackLive(bool track)
{
    s_Tracking = track;
    // Turning tracking off forgets every tracked reference, so the next TrackLive(true) starts
    // from an empty set.
    if (!track)
        Tracked().clear();
}

int GenericPointerRef::ReattachAll()
{
    int found = 0;
    // A Reattach must not construct or destroy references here, since inserting into or erasing
    // from the set invalidates this loop.
    for (GenericPointerRef* pReference : Tracked())
        if (pReference->Reattach())
            ++found;
    return found;
}

void GenericPointerRef::Deserialize(GenericPointerRef& reference, std::string_view key, const rapidjson::Value& object,
                                    const BaseComponent* pOwner)
{
    // An absent member arrives as null and is handled by the pointer overload.
    Deserialize(reference, key, JsonFindMember(object, key), pOwner);
}

void GenericPointerRef::Deserialize(GenericPointerRef& reference, std::string_view key, const rapidjson::Value* pMember,
                                    const BaseComponent* pOwner)
{
    int id = 0;
    // When no id is read, nothing is queued and the reference keeps whatever target it had.
    if (JsonReadInt(id, key, pMember))
        PendingReferences::Add(&reference, id, pOwner, key);
}

void GenericPointerRef::Serialize(const GenericPointerRef& reference, std::string_view key, rapidjson::Value& object,
                                  JsonAllocator& allocator)
{
    // No live target writes -1.
    JsonWriteInt(reference.GetSerializedId(), key, object, allocator);
}

#pragma once
#include "game/json/RapidJson.h"

#include <string_view>

class BaseComponent;

// Base of every reference field. In files a reference is its target's id
// (-1 for none); reading queues the field with that id, and the queue's
// drain resolves it once every component of the file exists.
class GenericPointerRef
{
public:
    // Point at the live component registered under id when it has the
    // reference's type; otherwise at nothing. True when it points at one.
    virtual bool Resolve(int id) = 0;
    virtual void ClearCache() = 0;
    // The kind of component the reference takes, in words ("sound").
    virtual const char* GetTargetKind() const = 0;
    // The target's id, or -1 when the reference names no live target (its
    // lost target's id while WritingLostTargets is on).
    virtual int GetSerializedId() const = 0;
    // A reference whose target went (or was never there) and whose id names
    // a live component of its type again points at it: true when it did.
    virtual bool Reattach() = 0;

    // Queues the reference with the member's id (plus the id offset) when
    // the member is present; otherwise the reference keeps its target.
    // pOwner, the component holding the field, lets the drain skip the
    // field if its holder is destroyed before the drain.
    static void Deserialize(GenericPointerRef& reference, std::string_view key, const rapidjson::Value& object,
                            const BaseComponent* pOwner = nullptr);
    // The same with the member found already (null: absent).
    static void Deserialize(GenericPointerRef& reference, std::string_view key, const rapidjson::Value* pMember,
                            const BaseComponent* pOwner);
    static void Serialize(const GenericPointerRef& reference, std::string_view key, rapidjson::Value& object,
                          JsonAllocator& allocator);

    // An editing host brings deleted components back under their ids (its
    // undo): it has every live reference tracked from its start, so that
    // ReattachAll finds those that named them. The game tracks nothing.
    static void TrackLive(bool track);
    // Reattach of every tracked reference; how many found their target.
    static int ReattachAll();
    // While on, references write their lost targets' ids (the editor's own
    // copies of what it changed keep what each reference named); files
    // never get them.
    static void SetWritingLostTargets(bool writing) { s_WritingLostTargets = writing; }
    static bool IsWritingLostTargets() { return s_WritingLostTargets; }

protected:
    GenericPointerRef() { Track(); }
    GenericPointerRef(const GenericPointerRef&) { Track(); }
    GenericPointerRef& operator=(const GenericPointerRef&) = default;
    ~GenericPointerRef();

private:
    void Track();

    static inline bool s_Tracking = false;
    static inline bool s_WritingLostTargets = false;
};

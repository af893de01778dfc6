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
    // The target's id, or -1 when the reference names no live target.
    virtual int GetSerializedId() const = 0;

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

protected:
    GenericPointerRef() = default;
    GenericPointerRef(const GenericPointerRef&) = default;
    GenericPointerRef& operator=(const GenericPointerRef&) = default;
    ~GenericPointerRef() = default;
};

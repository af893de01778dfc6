#pragma once
#include "engine/core/RandomId.h"
#include "engine/scene/FlatHashMap.h"

#include <cstddef>
#include <cstdint>

// Root of every component: a random id, and membership of the live set and
// the id map from construction to destruction. Reference fields ask the live
// set whether a pointer still names a live object.
template <typename T>
class ReferenceType
{
public:
    ReferenceType() : m_Id(GenerateRandomId())
    {
        LiveSet().Set(Key(this), 1);
        if (s_DeferNext && !s_pDeferred)
        {
            // Read from a file next: it enters the id map once, under the id
            // the file gives it (or its own when the file gives none).
            s_pDeferred = this;
            m_IdPending = true;
            return;
        }
        IdMap().Set(m_Id, this);
    }
    virtual ~ReferenceType()
    {
        LiveSet().Erase(Key(this));
        if (s_pDeferred == this)
            s_pDeferred = nullptr;
        if (!m_IdPending)
            EraseOwnEntry();
    }
    ReferenceType(const ReferenceType&) = delete;
    ReferenceType& operator=(const ReferenceType&) = delete;

    int GetId() const { return m_Id; }

    void SetId(int newId)
    {
        if (!m_IdPending)
            EraseOwnEntry();
        m_IdPending = false;
        m_Id = newId;
        IdMap().Set(newId, this);
    }

    // The id-map entry of an object made under DeferIdOfNextObject, under
    // its random id, unless SetId gave it one already.
    void CommitId()
    {
        if (!m_IdPending)
            return;
        m_IdPending = false;
        IdMap().Set(m_Id, this);
    }

    // From BeginDeferredId to EndDeferredId, the first object constructed
    // waits for SetId or CommitId before it enters the id map. End returns
    // that object (null when none was made, or it is gone again).
    static void BeginDeferredId()
    {
        s_DeferNext = true;
        s_pDeferred = nullptr;
    }
    static ReferenceType* EndDeferredId()
    {
        s_DeferNext = false;
        ReferenceType* pObject = s_pDeferred;
        s_pDeferred = nullptr;
        return pObject;
    }

    static T* GetById(int id)
    {
        ReferenceType* const* ppObject = IdMap().Find(id);
        return ppObject ? static_cast<T*>(*ppObject) : nullptr;
    }

    // The address may be stale: that is the question being asked, so it is
    // only ever compared as a number, never dereferenced.
    static bool IsRegistered(const void* pObject) { return LiveSet().Contains(Key(pObject)); }

    // Room for count more objects in the live set and the id map, so a level
    // read next does not rehash them as it grows.
    static void Reserve(std::size_t count)
    {
        LiveSet().Reserve(LiveSet().Size() + count);
        IdMap().Reserve(IdMap().Size() + count);
    }

    static void Register(ReferenceType* pObject)
    {
        LiveSet().Set(Key(pObject), 1);
        pObject->m_IdPending = false;
        IdMap().Set(pObject->m_Id, pObject);
    }

private:
    // Only an entry that names this object: an object that later took the
    // same id keeps being found by it.
    void EraseOwnEntry()
    {
        ReferenceType* const* ppEntry = IdMap().Find(m_Id);
        if (ppEntry && *ppEntry == this)
            IdMap().Erase(m_Id);
    }

    static std::uintptr_t Key(const void* pObject) { return reinterpret_cast<std::uintptr_t>(pObject); }
    static FlatHashMap<std::uintptr_t, unsigned char>& LiveSet()
    {
        static FlatHashMap<std::uintptr_t, unsigned char> set;
        return set;
    }
    // A level's ids mostly come in runs.
    static FlatHashMap<int, ReferenceType*, true>& IdMap()
    {
        static FlatHashMap<int, ReferenceType*, true> map;
        return map;
    }

    static inline bool s_DeferNext = false;
    static inline ReferenceType* s_pDeferred = nullptr;

    int m_Id;
    bool m_IdPending = false;
};

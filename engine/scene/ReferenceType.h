#pragma once
#include "engine/core/RandomId.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

// Root of every component: a random id, and membership of the live set and
// the id map from construction to destruction. Reference fields ask the live
// set whether a pointer still names a live object.
template <typename T>
class ReferenceType
{
public:
    ReferenceType() : m_Id(GenerateRandomId()) { Register(this); }
    virtual ~ReferenceType()
    {
        LiveSet().erase(Key(this));
        EraseOwnEntry();
    }
    ReferenceType(const ReferenceType&) = delete;
    ReferenceType& operator=(const ReferenceType&) = delete;

    int GetId() const { return m_Id; }

    void SetId(int newId)
    {
        EraseOwnEntry();
        m_Id = newId;
        IdMap()[newId] = this;
    }

    static T* GetById(int id)
    {
        const auto it = IdMap().find(id);
        return it == IdMap().end() ? nullptr : static_cast<T*>(it->second);
    }

    // The address may be stale: that is the question being asked, so it is
    // only ever compared as a number, never dereferenced.
    static bool IsRegistered(const void* pObject) { return LiveSet().contains(Key(pObject)); }

    static void Register(ReferenceType* pObject)
    {
        LiveSet().insert(Key(pObject));
        IdMap()[pObject->m_Id] = pObject;
    }

private:
    // Only an entry that names this object: an object that later took the
    // same id keeps being found by it.
    void EraseOwnEntry()
    {
        const auto it = IdMap().find(m_Id);
        if (it != IdMap().end() && it->second == this)
            IdMap().erase(it);
    }

    static std::uintptr_t Key(const void* pObject) { return reinterpret_cast<std::uintptr_t>(pObject); }
    static std::unordered_set<std::uintptr_t>& LiveSet()
    {
        static std::unordered_set<std::uintptr_t> set;
        return set;
    }
    static std::unordered_map<int, ReferenceType*>& IdMap()
    {
        static std::unordered_map<int, ReferenceType*> map;
        return map;
    }

    int m_Id;
};

/*
 * Shares one Bullet box shape among all requests with identical half-extents, with a use count per
 * shape. Acquire finds or creates the entry by the floats' bit patterns and points the shape's
 * user pointer at that entry. Release reads the entry back through that pointer and erases it at
 * zero users, which destroys the shape. Each Acquire needs exactly one matching Release.
 */
#include "platform/physics/PhysBoxShapeCache.h"

#include "platform/physics/PhysInternal.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace
{
// Bit patterns, not values: 0.0 and -0.0 or two NaNs never meet by accident.
struct BoxKey
{
    uint32_t bits[3];
    bool operator==(const BoxKey& o) const { return std::memcmp(bits, o.bits, sizeof(bits)) == 0; }
};

struct BoxKeyHash
{
    std::size_t operator()(const BoxKey& key) const
    {
        std::size_t h = 0;
        for (uint32_t b : key.bits)
            h = (h ^ b) * 0x100000001b3ull;
        return h;
    }
};

struct BoxEntry
{
    std::unique_ptr<btBoxShape> shape;
    int users = 0;
    BoxKey key{};
};

using BoxMap = std::unordered_map<BoxKey, BoxEntry, BoxKeyHash>;

// Never destroyed: an actor released by a static's destructor at exit still
// finds it.
BoxMap& Boxes()
{
    static BoxMap* pBoxes = new BoxMap();
    return *pBoxes;
}

BoxKey KeyOf(const PhysVec3& halfExtents)
{
    BoxKey key{};
    std::memcpy(&key.bits[0], &halfExtents.x, sizeof(float));
    std::memcpy(&key.bits[1], &halfExtents.y, sizeof(float));
    std::memcpy(&key.bits[2], &halfExtents.z, sizeof(float));
    return key;
}
}

btBoxShape* PhysBoxShapeCache::Acquire(const PhysVec3& halfExtents)
{
    const BoxKey key = KeyOf(halfExtents);
    // operator[] default-constructs an entry for a new key, so an empty shape pointer marks a
    // first request.
    BoxEntry& entry = Boxes()[key];
    if (!entry.shape)
    {
        entry.shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
        entry.key = key;
        entry.shape->setUserPointer(&entry); // map nodes stay where they are
    }
    ++entry.users;
    return entry.shape.get();
}

void PhysBoxShapeCache::Release(btCollisionShape* pShape)
{
    if (!pShape)
        return;
    auto* pEntry = static_cast<BoxEntry*>(pShape->getUserPointer());
    // The user pointer is only a BoxEntry for shapes returned by Acquire; erasing the entry
    // deletes the shape, so every earlier pointer to it then dangles.
    if (--pEntry->users == 0)
        Boxes().erase(pEntry->key);
}

std::size_t PhysBoxShapeCache::Count() { return Boxes().size(); }

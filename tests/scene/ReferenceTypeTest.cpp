#include "engine/scene/ReferenceType.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace
{
class Thing : public ReferenceType<Thing>
{
};
}

TEST(ReferenceType, RegisteredWhileAliveOnly)
{
    auto pThing = std::make_unique<Thing>();
    // Kept as a number: the point is asking about an address after its delete.
    const auto address = reinterpret_cast<std::uintptr_t>(pThing.get());
    const int id = pThing->GetId();
    EXPECT_TRUE(Thing::IsRegistered(pThing.get()));
    EXPECT_EQ(Thing::GetById(id), pThing.get());
    pThing.reset();
    EXPECT_FALSE(Thing::IsRegistered(reinterpret_cast<const void*>(address)));
    EXPECT_EQ(Thing::GetById(id), nullptr);
}

TEST(ReferenceType, SetIdRekeys)
{
    Thing thing;
    const int oldId = thing.GetId();
    const int newId = oldId ^ 0x5A5A;
    thing.SetId(newId);
    EXPECT_EQ(Thing::GetById(newId), &thing);
    EXPECT_EQ(Thing::GetById(oldId), nullptr);
}

// A newer object took the id of an older one; whatever then happens to the
// older one, the entry stays the newer one's.
TEST(ReferenceType, AnIdTakenOverStaysWithItsNewOwner)
{
    const std::vector<std::pair<const char*, void (*)(std::unique_ptr<Thing>&)>> fates = {
        {"destroyed", [](std::unique_ptr<Thing>& p) { p.reset(); }},
        {"re-keyed", [](std::unique_ptr<Thing>& p) { p->SetId(p->GetId() ^ 0x1234); }},
    };
    for (const auto& [fate, apply] : fates)
    {
        auto pOlder = std::make_unique<Thing>();
        Thing newer;
        newer.SetId(pOlder->GetId());
        ASSERT_EQ(Thing::GetById(newer.GetId()), &newer);
        apply(pOlder);
        EXPECT_EQ(Thing::GetById(newer.GetId()), &newer) << "older object " << fate;
        EXPECT_TRUE(Thing::IsRegistered(&newer));
    }
}

TEST(ReferenceType, SameSeedSameSequenceOverTheSignedRange)
{
    auto draw = []
    {
        SeedRandomIds(1234);
        std::vector<int> ids;
        for (int i = 0; i < 8; ++i)
            ids.push_back(GenerateRandomId());
        return ids;
    };
    EXPECT_EQ(draw(), draw());
    // The first MT19937 output for seed 1234 is 822569775; its top bit is
    // clear, so the id is that value plus INT_MIN.
    SeedRandomIds(1234);
    EXPECT_EQ(GenerateRandomId(), 822569775 + INT_MIN);
}

// An object about to be re-keyed (read from a file) enters the id map once:
// under the id it is given, or under its own when it is given none.
TEST(ReferenceType, DeferredIdEntersTheMapOnceUnderItsFinalId)
{
    Thing::BeginDeferredId();
    Thing read;
    EXPECT_EQ(Thing::EndDeferredId(), &read);
    Thing other; // after the deferral: registered at once
    EXPECT_EQ(Thing::GetById(other.GetId()), &other);
    EXPECT_TRUE(Thing::IsRegistered(&read));
    EXPECT_EQ(Thing::GetById(read.GetId()), nullptr);
    const int fileId = other.GetId() ^ 0x1234;
    read.SetId(fileId);
    EXPECT_EQ(Thing::GetById(fileId), &read);
    read.CommitId(); // nothing more to do
    EXPECT_EQ(Thing::GetById(fileId), &read);

    Thing::BeginDeferredId();
    Thing unkeyed;
    Thing::EndDeferredId();
    unkeyed.CommitId();
    EXPECT_EQ(Thing::GetById(unkeyed.GetId()), &unkeyed);

    // Gone before the deferral ends: nothing is handed back, nothing removed.
    Thing::BeginDeferredId();
    auto pShort = std::make_unique<Thing>();
    const int shortId = pShort->GetId();
    pShort.reset();
    EXPECT_EQ(Thing::EndDeferredId(), nullptr);
    EXPECT_EQ(Thing::GetById(shortId), shortId == other.GetId() ? &other : nullptr);
}

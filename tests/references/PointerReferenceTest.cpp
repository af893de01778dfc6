#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/references/PointerReference.h"
#include "tests/support/LogCapture.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <vector>

namespace
{
class Target : public BaseComponent
{
};
class DerivedTarget : public Target
{
};
class Other : public BaseComponent
{
};
// A component that holds a reference field, as gameplay components do.
class Holder : public BaseComponent
{
public:
    PointerReference<Target> Ref;
};
}

template <>
struct ReferenceClassName<Target>
{
    // Only the picker reads it, and this test draws none.
    [[maybe_unused]] static constexpr const char* Value = "Target";
    [[maybe_unused]] static constexpr const char* Words = "target";
};

namespace
{
rapidjson::Document Parse(const char* text)
{
    rapidjson::Document document;
    document.Parse(text);
    EXPECT_FALSE(document.HasParseError());
    return document;
}

class References : public ::testing::Test
{
protected:
    void TearDown() override
    {
        PendingReferences::Drain();
        PendingReferences::SetIdOffset(0);
    }
};
}

TEST_F(References, ResolveByIdAndType)
{
    auto pTarget = std::make_unique<Target>();
    auto pDerived = std::make_unique<DerivedTarget>();
    auto pOther = std::make_unique<Other>();
    pTarget->SetId(100);
    pDerived->SetId(101);
    pOther->SetId(102);
    struct Row
    {
        int id;
        const BaseComponent* expected;
    };
    const Row rows[] = {
        {100, pTarget.get()}, {101, pDerived.get()}, // a subclass of the reference's type
        {102, nullptr},                              // another type
        {-1, nullptr},                               // no target
        {999, nullptr},                              // no component
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        PointerReference<Target> reference;
        reference.Set(pTarget.get());
        reference.Resolve(row.id);
        EXPECT_EQ(static_cast<const BaseComponent*>(reference.Get()), row.expected);
        EXPECT_EQ(reference.IsValid(), row.expected != nullptr);
    }
}

TEST_F(References, QueuedReferencesResolveForwardAfterTheDrain)
{
    const rapidjson::Document document = Parse(R"({"Ref":200,"Missing":-1,"Bad":"200"})");
    Holder holder;
    PointerReference<Target> missing;
    PointerReference<Target> bad;
    GenericPointerRef::Deserialize(holder.Ref, "Ref", document, &holder);
    GenericPointerRef::Deserialize(missing, "Missing", document);
    {
        LogCapture log;
        GenericPointerRef::Deserialize(bad, "Bad", document); // wrong type: not queued
        EXPECT_TRUE(log.Contains(L"\"Bad\""));
    }
    PointerReference<Target> absent;
    GenericPointerRef::Deserialize(absent, "Absent", document);
    EXPECT_EQ(PendingReferences::Count(), 2u);

    // The target comes later in the file.
    Target target;
    target.SetId(200);
    EXPECT_EQ(holder.Ref.Get(), nullptr);
    PendingReferences::Drain();
    EXPECT_EQ(PendingReferences::Count(), 0u);
    EXPECT_EQ(holder.Ref.Get(), &target);
    EXPECT_EQ(missing.Get(), nullptr);
}

TEST_F(References, DeadTargetIsInvalidButThePointerStays)
{
    PointerReference<Target> reference;
    auto pTarget = std::make_unique<Target>();
    Target* pRaw = pTarget.get();
    reference.Set(pRaw);
    EXPECT_TRUE(reference.IsValid());
    pTarget.reset();
    EXPECT_FALSE(reference.IsValid());
    EXPECT_EQ(reference.Get(), pRaw);
    EXPECT_EQ(reference.GetSerializedId(), -1);
}

TEST_F(References, NewComponentAtADeadTargetsAddressIsNotTheTarget)
{
    alignas(Target) unsigned char storage[sizeof(Target)];
    Target* pFirst = new (storage) Target();
    PointerReference<Target> reference;
    reference.Set(pFirst);
    pFirst->~Target();
    Target* pSecond = new (storage) Target();
    ASSERT_EQ(pSecond, pFirst);
    ASSERT_TRUE(ReferenceType<BaseComponent>::IsRegistered(pSecond));
    EXPECT_FALSE(reference.IsValid());
    pSecond->~Target();
}

TEST_F(References, DrainSkipsFieldsOfDestroyedHolders)
{
    const rapidjson::Document document = Parse(R"({"Ref":300})");
    Target target;
    target.SetId(300);
    auto pHolder = std::make_unique<Holder>();
    GenericPointerRef::Deserialize(pHolder->Ref, "Ref", document, pHolder.get());
    Holder survivor;
    GenericPointerRef::Deserialize(survivor.Ref, "Ref", document, &survivor);
    pHolder.reset();            // e.g. an editor-only component deleted before the drain
    PendingReferences::Drain(); // must not write into the freed holder
    EXPECT_EQ(survivor.Ref.Get(), &target);
}

TEST_F(References, IdOffsetWrapsInThirtyTwoBits)
{
    struct Row
    {
        int offset;
        int id;
        int expected;
    };
    const Row rows[] = {
        {0, 5, 5}, {INT_MAX, 5, INT_MIN + 4}, {INT_MIN, -1, INT_MAX}, {-7, -1, -8}, {1000, -1, 999},
    };
    for (const Row& row : rows)
    {
        PendingReferences::SetIdOffset(row.offset);
        EXPECT_EQ(PendingReferences::ApplyIdOffset(row.id), row.expected) << row.offset << " + " << row.id;
    }

    // The shifted id is what the queue resolves.
    PendingReferences::SetIdOffset(INT_MAX);
    Target target;
    target.SetId(INT_MIN + 4);
    const rapidjson::Document document = Parse(R"({"Ref":5})");
    PointerReference<Target> reference;
    GenericPointerRef::Deserialize(reference, "Ref", document);
    PendingReferences::SetIdOffset(0);
    PendingReferences::Drain();
    EXPECT_EQ(reference.Get(), &target);
}

TEST_F(References, SerializeWritesTheIdOrMinusOne)
{
    Target target;
    target.SetId(-1294967296);
    PointerReference<Target> live;
    live.Set(&target);
    PointerReference<Target> none;
    rapidjson::Document document(rapidjson::kObjectType);
    GenericPointerRef::Serialize(live, "Live", document, document.GetAllocator());
    GenericPointerRef::Serialize(none, "None", document, document.GetAllocator());
    EXPECT_EQ(JsonToString(document), R"({"Live":-1294967296,"None":-1})");
}

// A target deleted and brought back under its id (an editor's undo) is
// found again by every tracked reference that named it, whether the
// reference saw it die or was read while it was gone; a reference reset to
// nothing, or naming another type, stays as it is. While writing lost
// targets, a reference writes the id it lost.
TEST_F(References, TrackedReferencesReattachToATargetBroughtBack)
{
    GenericPointerRef::TrackLive(true);
    struct Untrack
    {
        ~Untrack() { GenericPointerRef::TrackLive(false); }
    } untrack;
    auto pTarget = std::make_unique<Target>();
    pTarget->SetId(4242);
    PointerReference<Target> sawItDie;
    sawItDie.Set(pTarget.get());
    PointerReference<Target> reset;
    reset.Set(pTarget.get());
    reset.Set(nullptr);
    PointerReference<Other> otherType;
    // Made first, so it does not take the dead target's address.
    auto pBack = std::make_unique<Target>();
    pTarget.reset();

    // Read while the target is gone: the id is kept.
    PointerReference<Target> readLater;
    readLater.Resolve(4242);
    otherType.Resolve(4242);
    EXPECT_EQ(readLater.Get(), nullptr);
    EXPECT_EQ(sawItDie.GetSerializedId(), -1);
    EXPECT_EQ(readLater.GetSerializedId(), -1);
    GenericPointerRef::SetWritingLostTargets(true);
    EXPECT_EQ(sawItDie.GetSerializedId(), 4242);
    EXPECT_EQ(readLater.GetSerializedId(), 4242);
    EXPECT_EQ(reset.GetSerializedId(), -1);
    GenericPointerRef::SetWritingLostTargets(false);
    PointerReference<Target> copy(sawItDie);
    EXPECT_EQ(GenericPointerRef::ReattachAll(), 0) << "nothing is back yet";

    pBack->SetId(4242);
    EXPECT_EQ(GenericPointerRef::ReattachAll(), 3);
    for (const PointerReference<Target>* pReference : {&sawItDie, &readLater, &copy})
    {
        EXPECT_TRUE(pReference->IsValid());
        EXPECT_EQ(pReference->Get(), pBack.get());
    }
    EXPECT_EQ(reset.Get(), nullptr);
    EXPECT_EQ(otherType.Get(), nullptr);
    EXPECT_EQ(GenericPointerRef::ReattachAll(), 0) << "a live target is not looked up again";
}

// A reference whose id is found but names a component of another kind (its
// own holder among them) is left empty and handed back from the drain with
// its holder, key, id as written and what the id names; a missing id, no
// target (-1) and a component of the right kind are not. Ids of a prefab
// instance come back as the file wrote them.
TEST_F(References, TheDrainNamesReferencesOfTheWrongKind)
{
    for (const int offset : {0, 5000})
    {
        SCOPED_TRACE(offset);
        PendingReferences::SetIdOffset(offset);
        Target target;
        Other other;
        Holder wrong;
        Holder self;
        Holder missing;
        Holder none;
        Holder right;
        target.SetId(offset + 300);
        other.SetId(offset + 301);
        self.SetId(offset + 302);
        const rapidjson::Document document =
            Parse(R"({"Wrong": 301, "Self": 302, "Missing": 399, "None": -1, "Right": 300})");
        GenericPointerRef::Deserialize(wrong.Ref, "Wrong", document, &wrong);
        GenericPointerRef::Deserialize(self.Ref, "Self", document, &self);
        GenericPointerRef::Deserialize(missing.Ref, "Missing", document, &missing);
        GenericPointerRef::Deserialize(none.Ref, "None", document, &none);
        GenericPointerRef::Deserialize(right.Ref, "Right", document, &right);
        const std::vector<PendingReferences::WrongKind> found = PendingReferences::Drain();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].pHolder, &wrong);
        EXPECT_EQ(found[0].Key, "Wrong");
        EXPECT_EQ(found[0].FileId, 301);
        EXPECT_EQ(found[0].pFound, &other);
        EXPECT_STREQ(found[0].pWanted, "target");
        EXPECT_EQ(found[1].pHolder, &self);
        EXPECT_EQ(found[1].Key, "Self");
        EXPECT_EQ(found[1].FileId, 302);
        EXPECT_EQ(found[1].pFound, &self);
        EXPECT_EQ(wrong.Ref.Get(), nullptr);
        EXPECT_EQ(self.Ref.Get(), nullptr);
        EXPECT_EQ(right.Ref.Get(), &target);
    }
}

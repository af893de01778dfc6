/*
 * Checks the pair rule PhysFilterPair against a table of cases with groups, ignore masks and
 * trigger flags, running each case both ways round to show that the rule is symmetric. The same
 * table is then replayed in a PhysTestWorld, where a box falls onto a slab to show that the
 * simulation matches the classification. Further tests cover the query rule PhysQueryPasses, and
 * filter data changed on shapes that already touch, or that sleep inside a trigger.
 */
#include "platform/physics/PhysFilter.h"
#include "tests/physics/PhysTestWorld.h"

#include <gtest/gtest.h>

namespace
{
// Each side has its groups in word0 and the groups it ignores in word1, as the case names read,
// plus a trigger flag.
struct FilterCase
{
    const char* name;
    PhysFilterData a;
    bool triggerA;
    PhysFilterData b;
    bool triggerB;
    PhysPairKind expected;
};

// Worked case: {3, 0} against {1, 2}. The second side ignores group 2, but the first also has
// group 1, which both share, so the pair still collides and is reported.
const FilterCase kCases[] = {
    {"only group ignored by the other", {2, 0}, false, {1, 2}, false, PhysPairKind::Suppressed},
    {"other's only group ignored", {1, 2}, false, {2, 0}, false, PhysPairKind::Suppressed},
    {"disjoint groups collide silently", {1, 0}, false, {2, 0}, false, PhysPairKind::Contact},
    {"shared group reports", {1, 0}, false, {1, 0}, false, PhysPairKind::ContactReported},
    {"part of the groups ignored still collides", {3, 0}, false, {1, 2}, false, PhysPairKind::ContactReported},
    {"group 0 collides with nothing", {0, 0}, false, {1, 0}, false, PhysPairKind::Suppressed},
    {"group 0 against group 0", {0, 0}, false, {0, 0}, false, PhysPairKind::Suppressed},
    {"trigger with a shared group", {1, 0}, true, {1, 0}, false, PhysPairKind::Trigger},
    {"trigger with disjoint groups still triggers", {1, 0}, true, {2, 0}, false, PhysPairKind::Trigger},
    {"trigger whose group the body ignores", {1, 0}, true, {1, 1}, false, PhysPairKind::Suppressed},
    {"red player against blue-ignoring rule", {1, 4}, false, {4, 0}, false, PhysPairKind::Suppressed},
    {"red player against red geometry", {1, 4}, false, {2, 0}, false, PhysPairKind::Contact},
};

class FilterRule : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterRule, ClassifiesThePair)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(PhysFilterPair(c.triggerA, c.a, c.triggerB, c.b), c.expected);
    EXPECT_EQ(PhysFilterPair(c.triggerB, c.b, c.triggerA, c.a), c.expected) << "the rule is symmetric";
}

// The same table against what Bullet does with the pair: a dynamic box with
// A's data falls onto (or through) a static box with B's data.
TEST_P(FilterRule, BulletFollowsTheRule)
{
    const FilterCase& c = GetParam();
    PhysTestWorld w;
    // The side that is a trigger becomes the static volume; otherwise B is.
    const bool swap = c.triggerA;
    const PhysFilterData dynamicData = swap ? c.b : c.a;
    const PhysFilterData staticData = swap ? c.a : c.b;
    const bool staticTrigger = c.triggerA || c.triggerB;
    // The slab's top is at 0.5, so a colliding box of half size 0.5 rests at y = 1; one that
    // passes through falls below -1 within 120 steps.
    w.Box(true, PhysVec3{0, 0, 0}, PhysVec3{5, 0.5f, 5}, staticData, staticTrigger);
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 2, 0}, PhysVec3{0.5f, 0.5f, 0.5f}, dynamicData);
    w.Step(120);
    const float y = pBox->GetGlobalPose().p.y;
    switch (c.expected)
    {
    case PhysPairKind::Suppressed:
        EXPECT_LT(y, -1.0f);
        EXPECT_TRUE(w.callback.contacts.empty());
        EXPECT_TRUE(w.callback.triggers.empty());
        break;
    case PhysPairKind::Trigger:
        EXPECT_LT(y, -1.0f);
        EXPECT_EQ(w.callback.CountTriggers(PhysPairStatus::TouchFound), 1);
        EXPECT_EQ(w.callback.CountTriggers(PhysPairStatus::TouchLost), 1);
        EXPECT_TRUE(w.callback.contacts.empty());
        break;
    // A silent contact: the box rests but nothing is reported.
    case PhysPairKind::Contact:
        EXPECT_NEAR(y, 1.0f, 0.02f);
        EXPECT_TRUE(w.callback.contacts.empty());
        break;
    case PhysPairKind::ContactReported:
        EXPECT_NEAR(y, 1.0f, 0.02f);
        EXPECT_EQ(w.callback.Count(PhysContactPairFlag::ActorPairHasFirstTouch), 1);
        break;
    }
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_';
// the unsigned char cast keeps isalnum defined for any byte.
std::string CaseName(const ::testing::TestParamInfo<FilterCase>& param)
{
    std::string name = param.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterRule, ::testing::ValuesIn(kCases), CaseName);

TEST(QueryFilter, ZeroQueryPassesAndWordsMustShareABit)
{
    // A query word0 of zero passes any shape; otherwise the query and the shape word0 must share a
    // bit, so ~2 passes group 1 but not group 2.
    EXPECT_TRUE(PhysQueryPasses({0, 0, 0, 0}, {0, 0, 0, 0}));
    EXPECT_TRUE(PhysQueryPasses({0, 0, 0, 0}, {4, 0, 0, 0}));
    EXPECT_TRUE(PhysQueryPasses({~2u, 0, 0, 0}, {1, 0, 0, 0}));
    EXPECT_FALSE(PhysQueryPasses({~2u, 0, 0, 0}, {2, 0, 0, 0}));
    EXPECT_TRUE(PhysQueryPasses({0, 8, 0, 0}, {0, 8, 0, 0}));
}

// Colour switching changes masks every frame: a change that keeps a pair's
// outcome must not re-report it; one that suppresses it lets the body fall.
TEST(Refilter, MaskChangesKeepTouchingPairsAndApplyNewSuppression)
{
    PhysTestWorld w;
    PhysRigidActor* pGround = w.Ground(PhysFilterData{2, 0});
    // The box has groups 1 and 2 and starts 0.1 above the ground.
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 0.6f, 0}, PhysVec3{0.5f, 0.5f, 0.5f}, PhysFilterData{3, 0});
    w.Step(60);
    ASSERT_EQ(w.callback.Count(PhysContactPairFlag::ActorPairHasFirstTouch), 1);
    PhysShape* pShape = pBox->GetShapes()[0];
    for (int frame = 0; frame < 30; ++frame)
    {
        // Ignore masks alternating between 4 and 8 never include the ground's group 2, so the
        // pair's outcome never changes.
        pShape->SetSimulationFilterData(PhysFilterData{3, frame % 2 ? 4u : 8u}); // never ignores group 2
        w.Step();
    }
    // Only the first touch from before the switching is recorded.
    EXPECT_EQ(w.callback.contacts.size(), 1u) << "no false exit/enter";
    EXPECT_NEAR(pBox->GetGlobalPose().p.y, 0.5f, 0.02f);

    pShape->SetSimulationFilterData(PhysFilterData{3, 2}); // now ignores the ground
    w.Step(60);
    // Once suppressed, the box falls through, and one lost-touch report closes the pair.
    EXPECT_LT(pBox->GetGlobalPose().p.y, -1.0f);
    EXPECT_EQ(w.callback.Count(PhysContactPairFlag::ActorPairLostTouch), 1);
    (void)pGround;
}

// Bullet finds pairs only when bodies move: a body asleep inside a trigger it
// ignored must still enter it once the mask allows it.
TEST(Refilter, AnAllowedPairIsFoundWithoutMotion)
{
    PhysTestWorld w;
    w.Ground(PhysFilterData{1, 0});
    // The trigger is in group 2 and the box ignores group 2, so no trigger report arrives while
    // the box falls asleep on the ground.
    PhysRigidActor* pVolume = w.Box(true, PhysVec3{0, 1, 0}, PhysVec3{2, 2, 2}, PhysFilterData{2, 0}, true);
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 0.5f, 0}, PhysVec3{0.5f, 0.5f, 0.5f}, PhysFilterData{1, 2});
    w.Step(240);
    ASSERT_TRUE(pBox->IsSleeping());
    EXPECT_TRUE(w.callback.triggers.empty());
    // Clearing the ignore mask while the box sleeps must give exactly one enter on the next step,
    // with the volume as the trigger and the box as the other shape.
    pBox->GetShapes()[0]->SetSimulationFilterData(PhysFilterData{1, 0});
    w.Step();
    ASSERT_EQ(w.callback.triggers.size(), 1u);
    EXPECT_EQ(w.callback.triggers[0].status, PhysPairStatus::TouchFound);
    EXPECT_EQ(w.callback.triggers[0].trigger, pVolume->GetShapes()[0]);
    EXPECT_EQ(w.callback.triggers[0].other, pBox->GetShapes()[0]);
}
}

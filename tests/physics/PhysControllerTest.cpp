/*
 * Drives a capsule character controller in a physics test world and checks where it ends up, which
 * collision flags it reports, and what hit and trigger reports it raises. ControllerWorld extends
 * PhysTestWorld with a controller manager, one capsule standing just above the origin, a hit log,
 * and a vertical speed that it integrates itself. Each Frame call moves the capsule by one 1/60 s
 * step, updates that speed from the returned flags, and then steps the world. Tests add ground,
 * boxes or ramps and run frames to cover walking, walls, ceilings, ledges, steps, slopes, moving
 * platforms, triggers, ignored groups and falling crates.
 */
#include "platform/physics/PhysCapsuleController.h"
#include "platform/physics/PhysControllerManager.h"
#include "tests/physics/PhysTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRadius = 0.3f;
constexpr float kHeight = 1.0f; // between the cap centres
// Distance from the capsule centre to its foot or to its top: 0.5 * 1 + 0.3 = 0.8.
constexpr float kHalfSpan = 0.5f * kHeight + kRadius;

// Keeps every shape hit the controller reports, in order, but only counts hits on other
// controllers.
class HitLog final : public PhysUserControllerHitReport
{
public:
    void OnShapeHit(const PhysControllerShapeHit& hit) override { shapeHits.push_back(hit); }
    void OnControllerHit(const PhysControllersHit&) override { ++controllerHits; }
    std::vector<PhysControllerShapeHit> shapeHits;
    int controllerHits = 0;
};

class ControllerWorld : public PhysTestWorld
{
public:
    explicit ControllerWorld(float stepOffset = 0.3f)
    {
        manager.reset(PhysControllerManager::Create(scene.get()));
        PhysCapsuleControllerDesc desc;
        // The centre starts at 0.81, so the foot is 0.01 above y = 0 and the first frames let it
        // settle.
        desc.position = PhysExtendedVec3{0, kHalfSpan + 0.01, 0};
        desc.radius = kRadius;
        desc.height = kHeight;
        desc.stepOffset = stepOffset;
        // With a contact offset of 0.001 a resting foot sits about 0.001 above the surface, which
        // the checks on Foot expect.
        desc.contactOffset = 0.001f;
        // The slope limit is given as a cosine; the slope cases below show 18 degrees within it
        // and 30 beyond it.
        desc.slopeLimit = std::cos(0.34906584f);
        desc.reportCallback = &hits;
        desc.material = &material;
        controller = manager->CreateController(desc);
        SetFilter(PhysFilterData{1, 0});
    }

    // Gives the capsule's first shape the same simulation and query data, and builds the move's
    // query word from the inverted ignore mask: with {1, 2} the query word is ~2, so a group-2
    // shape fails the query and is walked through while other groups still block.
    void SetFilter(const PhysFilterData& data)
    {
        PhysShape* pShape = controller->GetActor()->GetShapes()[0];
        pShape->SetSimulationFilterData(data);
        pShape->SetQueryFilterData(data);
        query = PhysFilterData{~data.word1, 0, 0, 0};
    }

    // One game frame: gravity while airborne, the move, then the step.
    uint8_t Frame(float vx, float vz, float jump = 0.0f)
    {
        // A jump replaces the current vertical speed, whatever fall speed it had.
        if (jump > 0.0f)
            vy = jump;
        PhysControllerFilters filters;
        filters.filterData = &query;
        // The extra 0.001 down on each move keeps a resting capsule pressing into the ground, so a
        // frame with vy at 0 can still report Down.
        const uint8_t flags = controller->Move(PhysVec3{vx * kDt, vy * kDt - 0.001f, vz * kDt}, 0.0f, kDt, filters);
        // Hitting a ceiling removes upward speed but keeps any fall speed.
        if (flags & PhysControllerCollisionFlag::Up)
            vy = std::min(vy, 0.0f);
        // Grounded frames reset vy; airborne ones add gravity, about 0.1635 of downward speed per
        // frame.
        if (flags & PhysControllerCollisionFlag::Down)
            vy = 0.0f;
        else
            vy -= 9.81f * kDt;
        Step();
        return flags;
    }

    // Foot height is the centre minus 0.8; X and Z return the centre's coordinates.
    double Foot() const { return controller->GetPosition().y - kHalfSpan; }
    double X() const { return controller->GetPosition().x; }
    double Z() const { return controller->GetPosition().z; }

    PhysRigidActor* Ramp(float degrees, float x0)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        const float halfLength = 4.0f;
        PhysTransform pose;
        // A thin slab rotated about Z, its top surface rising along +X from x0.
        pose.q = PhysQuat{0, 0, std::sin(0.5f * a), std::cos(0.5f * a)};
        // The centre is the top's lower end (x0, 0), moved 4 along the slope (cos a, sin a) and
        // 0.1 against the top's normal (-sin a, cos a), which gives x0 + 4 cos a + 0.1 sin a and 4
        // sin a - 0.1 cos a.
        pose.p = PhysVec3{x0 + halfLength * std::cos(a) + 0.1f * std::sin(a),
                          halfLength * std::sin(a) - 0.1f * std::cos(a), 0};
        PhysRigidActor* pActor = PhysRigidActor::CreateStatic(pose);
        PhysShape* pShape = pActor->CreateShape(PhysGeometry::Box(PhysVec3{halfLength, 0.1f, 3}), material);
        pShape->SetSimulationFilterData({1, 0});
        pShape->SetQueryFilterData({1, 0});
        scene->AddActor(*pActor);
        actors.push_back(pActor);
        return pActor;
    }

    HitLog hits;
    std::unique_ptr<PhysControllerManager> manager;
    PhysCapsuleController* controller = nullptr;
    PhysFilterData query{};
    float vy = 0.0f;
};

// A zero radius or a negative height yields no controller, and a manager cannot be made without a
// scene.
TEST(Controller, InvalidDescriptionsAreRefused)
{
    PhysTestWorld w;
    std::unique_ptr<PhysControllerManager> manager(PhysControllerManager::Create(w.scene.get()));
    PhysCapsuleControllerDesc desc;
    desc.radius = 0.0f;
    desc.height = 1.0f;
    EXPECT_EQ(manager->CreateController(desc), nullptr);
    desc.radius = 0.5f;
    desc.height = -1.0f;
    EXPECT_EQ(manager->CreateController(desc), nullptr);
    EXPECT_EQ(PhysControllerManager::Create(nullptr), nullptr);
}

TEST(Controller, WalksOverFlatGroundWithDownEveryFrame)
{
    ControllerWorld w;
    // Ten still frames let the capsule settle before walking is measured.
    w.Ground();
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    int down = 0;
    for (int i = 0; i < 180; ++i)
        down += (w.Frame(4.0f, 0) & PhysControllerCollisionFlag::Down) ? 1 : 0;
    // 180 frames at 4 units/s are 3 s, so the capsule should end at x = 12 with Down on every
    // frame.
    EXPECT_EQ(down, 180);
    EXPECT_NEAR(w.X(), 12.0, 0.01);
    EXPECT_NEAR(w.Foot(), 0.001, 0.003);
    EXPECT_TRUE(w.controller->IsGrounded());
    ASSERT_FALSE(w.hits.shapeHits.empty());
    EXPECT_NEAR(w.hits.shapeHits.back().worldNormal.y, 1.0f, 1e-3f);
    // The last hit is the ground, actors[0] as made by Ground, met with an upward normal.
    EXPECT_EQ(w.hits.shapeHits.back().actor, w.actors[0]);
}

TEST(Controller, StandingStillDoesNotDrift)
{
    ControllerWorld w;
    w.Ground();
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    const double y = w.controller->GetPosition().y;
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(w.Frame(0, 0) & PhysControllerCollisionFlag::Down);
    // 300 frames of the 0.001 downward push must not sink the capsule by more than 1e-4.
    EXPECT_NEAR(w.controller->GetPosition().y, y, 1e-4);
}

TEST(Controller, SlidesAlongAWallWithSides)
{
    ControllerWorld w;
    w.Ground();
    // The wall's face is at x = 2, so the centre can come no closer than 2 - 0.3 = 1.7, less the
    // 0.001 contact offset.
    PhysRigidActor* pWall = w.Box(true, PhysVec3{2.5f, 1, 0}, PhysVec3{0.5f, 1, 20});
    int sides = 0;
    for (int i = 0; i < 120; ++i)
    {
        sides += (w.Frame(3.0f, 3.0f) & PhysControllerCollisionFlag::Sides) ? 1 : 0;
        ASSERT_LE(w.X(), 2.0 - kRadius + 1e-3) << "never inside the wall";
    }
    EXPECT_GT(sides, 60);
    EXPECT_NEAR(w.X(), 2.0 - kRadius - 0.001, 0.003);
    // Z keeps its full 3 units/s for 2 s, so it reaches 6 while X is blocked.
    EXPECT_NEAR(w.Z(), 6.0, 0.05) << "the motion along the wall is kept";
    bool wallHit = false;
    for (const auto& hit : w.hits.shapeHits)
        wallHit = wallHit || (hit.actor == pWall && hit.worldNormal.x < -0.99f);
    EXPECT_TRUE(wallHit);
}

TEST(Controller, StopsUnderACeilingWithUp)
{
    ControllerWorld w;
    w.Ground();
    w.Box(true, PhysVec3{0, 2.0f * kHalfSpan + 0.3f + 0.25f, 0}, PhysVec3{3, 0.25f, 3}); // 0.3 above the head
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    // A 6 units/s jump: the head must stop at or under the ceiling's underside at 1.9, and no more
    // than 0.01 below it.
    bool up = (w.Frame(0, 0, 6.0f) & PhysControllerCollisionFlag::Up) != 0;
    double top = 0.0;
    for (int i = 0; i < 30; ++i)
    {
        up = up || (w.Frame(0, 0) & PhysControllerCollisionFlag::Up);
        top = std::max(top, w.controller->GetPosition().y + kHalfSpan);
    }
    EXPECT_TRUE(up);
    EXPECT_LE(top, 2.0 * kHalfSpan + 0.3 + 1e-4);
    EXPECT_GT(top, 2.0 * kHalfSpan + 0.29);
}

TEST(Controller, NoFalseUpFromTheStepRaise)
{
    ControllerWorld w;
    w.Ground();
    // While walking the controller may raise the capsule by up to the 0.3 step offset, which would
    // reach this ceiling; no Up may be reported for it.
    w.Box(true, PhysVec3{0, 2.0f * kHalfSpan + 0.15f + 0.25f, 0}, PhysVec3{3, 0.25f, 3}); // closer than the step offset
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(w.Frame(2.0f, 0) & PhysControllerCollisionFlag::Up);
}

// Walking off into the air towards a ledge whose top is about at the
// capsule's foot: the capsule never rests on the ledge's edge in mid-air.
// Met low on its rounded foot it steps onto the top; met higher up it
// slides off the edge and falls.
struct EdgeCase
{
    float before; // how far the capsule's centre starts before the edge
    float above;  // how high its foot starts above the ledge's top
};

class ControllerEdges : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(ControllerEdges, NeverHangsOnAnEdge)
{
    const EdgeCase c = GetParam();
    ControllerWorld w;
    w.Box(true, PhysVec3{3, -0.15f, 0}, PhysVec3{2, 0.15f, 3}); // top at 0, its edge at x = 1
    // The centre starts before the ledge's edge at x = 1 by the case's first value, and the foot
    // starts above the ledge top by its second.
    w.controller->SetPosition(PhysExtendedVec3{1.0f - c.before, kHalfSpan + c.above, 0});
    for (int i = 0; i < 60; ++i)
        w.Frame(2.0f, 0);
    // It passes if it ended on the top, past x = 1 with the foot within 0.01 of 0, or if it fell
    // more than 1 below; anything else means it hung on the edge.
    const bool onTop = w.X() > 1.0 && std::fabs(w.Foot()) < 0.01;
    EXPECT_TRUE(onTop || w.Foot() < -1.0) << "foot at " << w.Foot() << ", x " << w.X();
}

INSTANTIATE_TEST_SUITE_P(Starts, ControllerEdges,
                         ::testing::Values(EdgeCase{0.2f, 0.05f}, EdgeCase{0.5f, 0.05f}, EdgeCase{0.7f, 0.3f},
                                           EdgeCase{0.75f, 0.05f}));

struct StepCase
{
    float height;
    bool climbs;
};

class ControllerSteps : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(ControllerSteps, ClimbsOnlyUpToTheStepOffset)
{
    const StepCase c = GetParam();
    ControllerWorld w(0.3f);
    w.Ground();
    // The step spans x 1.5 to 4.5 with its top at the case's height; heights 0.1 and 0.25 are
    // within the 0.3 step offset, 0.4 and 0.8 are not.
    w.Box(true, PhysVec3{3, 0.5f * c.height, 0}, PhysVec3{1.5f, 0.5f * c.height, 3});
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    uint8_t flags = 0;
    for (int i = 0; i < 90; ++i)
        flags |= w.Frame(2.0f, 0);
    if (c.climbs)
    {
        // A climb leaves the foot on top plus the 0.001 contact offset, and past x = 2.5.
        EXPECT_NEAR(w.Foot(), c.height + 0.001, 0.005);
        EXPECT_GT(w.X(), 2.5);
    }
    else
    {
        EXPECT_NEAR(w.Foot(), 0.001, 0.005);
        // When blocked, the centre stays within 0.01 of 1.5 - 0.3 = 1.2, and Sides must have been
        // seen.
        EXPECT_LT(w.X(), 1.5 - kRadius + 0.01);
        EXPECT_TRUE(flags & PhysControllerCollisionFlag::Sides);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, ControllerSteps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.4f, false},
                                           StepCase{0.8f, false}));

struct SlopeCase
{
    float degrees;
    bool climbs;
};

class ControllerSlopes : public ::testing::TestWithParam<SlopeCase>
{
};

TEST_P(ControllerSlopes, ClimbsOnlySlopesWithinTheLimit)
{
    const SlopeCase c = GetParam();
    // A step offset of only 0.1 keeps step climbing from lifting the capsule up a steep ramp; a
    // refused slope may raise the foot at most 0.12.
    ControllerWorld w(0.1f);
    w.Ground();
    w.Ramp(c.degrees, 1.0f);
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    double highest = 0.0;
    for (int i = 0; i < 120; ++i)
    {
        w.Frame(2.0f, 0);
        highest = std::max(highest, w.Foot());
    }
    if (c.climbs)
        EXPECT_GT(highest, 0.5);
    else
        EXPECT_LT(highest, 0.12) << "no more than the step offset";
}

INSTANTIATE_TEST_SUITE_P(Angles, ControllerSlopes,
                         ::testing::Values(SlopeCase{10.0f, true}, SlopeCase{18.0f, true}, SlopeCase{30.0f, false},
                                           SlopeCase{50.0f, false}));

TEST(Controller, RidesAMovingKinematicPlatform)
{
    ControllerWorld w;
    // A kinematic box with its top at y = 0, and the capsule standing on it from the start.
    PhysRigidActor* pPlatform = w.Box(false, PhysVec3{0, -0.25f, 0}, PhysVec3{2, 0.25f, 2}, {1, 0}, false, true);
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    for (int i = 1; i <= 120; ++i)
    {
        // The target moves 1.5 units/s in X and 0.5 units/s up; after 120 frames (2 s) the
        // platform is at x = 3 with its centre at y = 0.75, and the foot must follow its top.
        pPlatform->SetKinematicTarget(PhysTestWorld::At(1.5f * kDt * i, -0.25f + 0.5f * kDt * i, 0));
        ASSERT_TRUE(w.Frame(0, 0) & PhysControllerCollisionFlag::Down) << "frame " << i;
    }
    EXPECT_NEAR(w.X(), pPlatform->GetGlobalPose().p.x, 0.05);
    EXPECT_NEAR(w.Foot(), pPlatform->GetGlobalPose().p.y + 0.25, 0.02);
}

TEST(Controller, FiresTriggerEnterWhenWalkingIntoATrigger)
{
    ControllerWorld w;
    w.Ground();
    // A trigger box spanning x 2.5 to 3.5.
    PhysRigidActor* pPickup = w.Box(true, PhysVec3{3, 1, 0}, PhysVec3{0.5f, 1, 0.5f}, {1, 0}, true);
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    for (int i = 0; i < 120; ++i)
        w.Frame(2.0f, 0);
    // 120 frames at 2 units/s carry the capsule about 4 units, past the trigger, which must report
    // one enter and one exit but no controller hit.
    EXPECT_GT(w.X(), 3.9) << "triggers do not block";
    ASSERT_EQ(w.callback.CountTriggers(PhysPairStatus::TouchFound), 1);
    EXPECT_EQ(w.callback.CountTriggers(PhysPairStatus::TouchLost), 1);
    EXPECT_EQ(w.callback.triggers[0].trigger, pPickup->GetShapes()[0]);
    EXPECT_EQ(w.callback.triggers[0].other, w.controller->GetActor()->GetShapes()[0]);
    for (const auto& hit : w.hits.shapeHits)
        EXPECT_NE(hit.actor, pPickup) << "no hit reports on triggers";
}

TEST(Controller, IgnoredGroupsAreWalkedThrough)
{
    ControllerWorld w;
    w.Ground();
    // The near faces of the two walls are at x 1.8 and 4.8.
    w.Box(true, PhysVec3{2, 1, 0}, PhysVec3{0.2f, 1, 3}, PhysFilterData{2, 0}); // red wall
    w.Box(true, PhysVec3{5, 1, 0}, PhysVec3{0.2f, 1, 3}, PhysFilterData{4, 0}); // blue wall
    w.SetFilter(PhysFilterData{1, 2});                                          // ignore red
    for (int i = 0; i < 10; ++i)
        w.Frame(0, 0);
    for (int i = 0; i < 180; ++i)
        w.Frame(3.0f, 0);
    // Group 2 is ignored, so the capsule walks through the red wall and stops at the blue one: 4.8
    // - 0.3 - 0.001.
    EXPECT_NEAR(w.X(), 4.8 - kRadius - 0.001, 0.005);
}

TEST(Controller, PushesDynamicBodiesThroughItsKinematicCapsule)
{
    ControllerWorld w;
    w.Ground();
    // The crate starts at y = 2.5, above the capsule's top at 1.6.
    PhysRigidActor* pCrate = w.Box(false, PhysVec3{0, 2.5f, 0}, PhysVec3{0.3f, 0.3f, 0.3f});
    for (int i = 0; i < 90; ++i)
        w.Frame(0, 0);
    // The crate fell on the capsule and is deflected off it, not through it.
    EXPECT_TRUE(pCrate->GetGlobalPose().p.y > 2.0f * kHalfSpan || std::fabs(pCrate->GetGlobalPose().p.x) > 0.3f);
}
}

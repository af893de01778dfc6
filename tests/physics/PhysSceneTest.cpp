/*
 * Runs the scene layer over Bullet through PhysTestWorld, covering falling and resting bodies,
 * contact and trigger reports, kinematic targets, forces, ray queries and their filters, triangle
 * meshes, shape and geometry validation, D6 joints, debug lines and restitution. Later tests cover
 * batched adds, actors released while queued or while in the world, Bullet's list of moving
 * bodies, bodies moved while static or asleep, the shared box shape cache, and detaching and
 * recreating shapes. CountingErrors collects error codes for the tests that expect refusals, and
 * Quad builds a two-triangle mesh whose winding picks the direction it faces.
 */
#include "platform/physics/PhysBoxShapeCache.h"
#include "platform/physics/PhysDebugDrawer.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "tests/physics/PhysTestWorld.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Installs itself as the error callback for its lifetime and removes it on destruction, collecting
// each reported code; tests create it before the calls they expect to be refused.
class CountingErrors final : public PhysErrorCallback
{
public:
    CountingErrors() { PhysSetErrorCallback(this); }
    ~CountingErrors() override { PhysSetErrorCallback(nullptr); }
    void ReportError(int code, const char*, const char*, int) override { codes.push_back(code); }
    std::vector<int> codes;
};

// A square of side 2 * half at height y, split into two triangles; facingUp picks the winding, and
// the ray test below shows that the facingUp winding is hit from above.
std::shared_ptr<PhysTriangleMesh> Quad(float half, float y, bool facingUp)
{
    std::vector<float> v = {-half, y, -half, half, y, -half, half, y, half, -half, y, half};
    std::vector<uint32_t> i =
        facingUp ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    return std::shared_ptr<PhysTriangleMesh>(PhysTriangleMesh::Create(v, i));
}

TEST(PhysScene, BoxFallsOntoGroundRestsAndSleeps)
{
    PhysTestWorld w;
    w.Ground();
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 5, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    // From y = 5 the box must rest at its half size 0.5 on the ground, fall asleep within 300
    // steps, and report one first touch and no lost touch.
    w.Step(300);
    const PhysTransform pose = pBox->GetGlobalPose();
    EXPECT_NEAR(pose.p.y, 0.5f, 0.01f);
    EXPECT_NEAR(pose.p.x, 0.0f, 0.01f);
    EXPECT_TRUE(pBox->IsSleeping());
    EXPECT_EQ(w.callback.Count(PhysContactPairFlag::ActorPairHasFirstTouch), 1);
    EXPECT_EQ(w.callback.Count(PhysContactPairFlag::ActorPairLostTouch), 0);
}

TEST(PhysScene, NoStepForZeroOrNegativeTime)
{
    PhysTestWorld w;
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 5, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    // Steps of zero or negative length must do nothing, so the box keeps exactly y = 5.
    w.Step(10, 0.0f);
    w.Step(10, -1.0f);
    EXPECT_FLOAT_EQ(pBox->GetGlobalPose().p.y, 5.0f);
}

TEST(PhysScene, ContactEnterAndExitCarryPointsAndNormals)
{
    PhysTestWorld w;
    PhysRigidActor* pGround = w.Ground();
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 1, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    // The box starts 0.5 above the ground, so exactly one enter is recorded within 60 steps.
    w.Step(60);
    ASSERT_EQ(w.callback.contacts.size(), 1u);
    const RecordedContact& enter = w.callback.contacts[0];
    EXPECT_EQ(enter.flags, PhysContactPairFlag::ActorPairHasFirstTouch);
    EXPECT_TRUE((enter.a == pBox && enter.b == pGround) || (enter.a == pGround && enter.b == pBox));
    ASSERT_FALSE(enter.points.empty());
    const float sign = enter.a == pBox ? 1.0f : -1.0f; // normal points from the second toward the first
    for (const PhysContactPairPoint& point : enter.points)
    {
        EXPECT_GT(sign * point.normal.y, 0.98f);
        // Contact points lie on the ground's surface at y = 0.
        EXPECT_NEAR(point.position.y, 0.0f, 0.05f);
    }

    // An upward velocity change of 8, which also wakes the box, lifts it off the ground; the
    // lost-touch report carries no points.
    pBox->AddForce(PhysVec3{0, 8, 0}, PhysForceMode::VelocityChange, true);
    w.Step(20);
    ASSERT_EQ(w.callback.contacts.size(), 2u);
    EXPECT_EQ(w.callback.contacts[1].flags, PhysContactPairFlag::ActorPairLostTouch);
    EXPECT_TRUE(w.callback.contacts[1].points.empty());
}

TEST(PhysScene, TriggerReportsEnterOnceAndExitOncePerShapePair)
{
    PhysTestWorld w;
    PhysRigidActor* pGround = w.Ground();
    // The volume spans y 3 to 5, and the ball of radius 0.25 falls from 8; its centre is near 5.25
    // when its bottom reaches the top, and near 2.75 when its top leaves the bottom.
    PhysRigidActor* pVolume = w.Box(true, PhysVec3{0, 4, 0}, PhysVec3{1, 1, 1}, PhysFilterData{1, 0}, true);
    PhysRigidActor* pBall = PhysRigidActor::CreateDynamic(PhysTestWorld::At(0, 8, 0));
    PhysShape* pShape = pBall->CreateShape(PhysGeometry::Sphere(0.25f), w.material);
    pShape->SetSimulationFilterData(PhysFilterData{1, 0});
    w.scene->AddActor(*pBall);
    w.actors.push_back(pBall);

    bool inside = false;
    int enters = 0, exits = 0;
    for (int i = 0; i < 240; ++i)
    {
        w.Step();
        for (const RecordedTrigger& t : w.callback.triggers)
        {
            EXPECT_EQ(t.trigger, pVolume->GetShapes()[0]);
            EXPECT_EQ(t.other, pShape);
            const float y = pBall->GetGlobalPose().p.y;
            if (t.status == PhysPairStatus::TouchFound)
            {
                ++enters;
                EXPECT_NEAR(y, 5.25f, 0.3f);
                inside = true;
            }
            else
            {
                ++exits;
                EXPECT_NEAR(y, 2.75f, 0.5f); // detection runs before the step moves the ball
                inside = false;
            }
        }
        // Reports are cleared after each step, so each one is checked against the ball's pose at
        // that step.
        w.callback.triggers.clear();
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(inside);
    EXPECT_NEAR(pBall->GetGlobalPose().p.y, 0.25f, 0.02f) << "the trigger did not block";
    (void)pGround;
}

TEST(PhysScene, AReceiverMayReleaseActorsDuringReports)
{
    // Releases the dynamic actors of each contact pair from inside the report itself, while the
    // scene is still delivering reports.
    struct Releasing final : PhysSimulationEventCallback
    {
        PhysTestWorld* w = nullptr;
        int contacts = 0;
        void OnContact(const PhysContactPair* p, uint32_t) override
        {
            ++contacts;
            // Release every actor of the pair except the ground.
            for (PhysRigidActor* a : p->actors)
                if (a->IsDynamic())
                    w->Release(a);
        }
        void OnTrigger(const PhysTriggerPair*, uint32_t) override {}
    } releasing;
    PhysTestWorld w;
    releasing.w = &w;
    w.scene->SetSimulationEventCallback(&releasing);
    w.Ground();
    w.Box(false, PhysVec3{0, 1, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    w.Box(false, PhysVec3{0, 2.01f, 0}, PhysVec3{0.5f, 0.5f, 0.5f}); // lands on the first in the same step
    w.Box(false, PhysVec3{3, 1, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    w.Step(60);
    // Every box touches something and is released, so only the static ground is left.
    EXPECT_EQ(w.scene->GetNbActors(), 1u);
    EXPECT_GE(releasing.contacts, 2);
}

TEST(PhysScene, KinematicTargetIsPendingUntilTheStepAndPushesBodies)
{
    PhysTestWorld w;
    w.Ground();
    // A kinematic pusher at x = -2 and a dynamic crate at x = 0, both on the ground.
    PhysRigidActor* pPusher = w.Box(false, PhysVec3{-2, 0.5f, 0}, PhysVec3{0.5f, 0.5f, 0.5f}, {1, 0}, false, true);
    PhysRigidActor* pCrate = w.Box(false, PhysVec3{0, 0.5f, 0}, PhysVec3{0.4f, 0.4f, 0.4f});
    w.Step(30);
    PhysTransform target;
    // No target is pending before one is set.
    EXPECT_FALSE(pPusher->GetKinematicTarget(target));
    for (int i = 1; i <= 120; ++i)
    {
        const PhysTransform next = PhysTestWorld::At(-2.0f + 0.03f * i, 0.5f, 0);
        pPusher->SetKinematicTarget(next);
        // A target stays pending between SetKinematicTarget and the next step; that step moves the
        // pusher onto it within 1e-4 and clears it.
        ASSERT_TRUE(pPusher->GetKinematicTarget(target));
        EXPECT_FLOAT_EQ(target.p.x, next.p.x);
        w.Step();
        EXPECT_FALSE(pPusher->GetKinematicTarget(target));
        EXPECT_NEAR(pPusher->GetGlobalPose().p.x, next.p.x, 1e-4f);
    }
    // After 120 steps of 0.03 the pusher is at x = 1.6, and the crate must be ahead of it by more
    // than 0.85, close to the 0.5 + 0.4 of their half sizes.
    EXPECT_GT(pCrate->GetGlobalPose().p.x, pPusher->GetGlobalPose().p.x + 0.85f);
}

TEST(PhysScene, ForcesOnlyMoveDynamicBodies)
{
    CountingErrors errors;
    PhysTestWorld w;
    PhysRigidActor* pStatic = w.Box(true, PhysVec3{0, 0, 0}, PhysVec3{1, 1, 1});
    PhysRigidActor* pKinematic = w.Box(false, PhysVec3{5, 0, 0}, PhysVec3{1, 1, 1}, {1, 0}, false, true);
    PhysRigidActor* pDynamic = w.Box(false, PhysVec3{10, 0, 0}, PhysVec3{1, 1, 1});
    // Forces on static and kinematic bodies are refused, each with one reported error.
    EXPECT_FALSE(pStatic->AddForce(PhysVec3{1, 0, 0}, PhysForceMode::VelocityChange));
    EXPECT_FALSE(pKinematic->AddForce(PhysVec3{1, 0, 0}, PhysForceMode::VelocityChange));
    EXPECT_EQ(errors.codes.size(), 2u);
    // A velocity change of 3 sets the speed to 3 whatever the mass; after SetMass(2), an impulse
    // of 2 adds 2 / 2 = 1, giving 4.
    ASSERT_TRUE(pDynamic->AddForce(PhysVec3{3, 0, 0}, PhysForceMode::VelocityChange));
    EXPECT_FLOAT_EQ(pDynamic->GetLinearVelocity().x, 3.0f);
    pDynamic->SetMass(2.0f);
    pDynamic->AddForce(PhysVec3{2, 0, 0}, PhysForceMode::Impulse);
    EXPECT_FLOAT_EQ(pDynamic->GetLinearVelocity().x, 4.0f);
}

TEST(PhysScene, RaycastQueryRules)
{
    PhysTestWorld w;
    PhysRigidActor* pFloor = w.Ground(PhysFilterData{1, 0});
    // Along the ray from y = 10 the tops are the kinematic crate at 6.5, the trigger at 4.5, the
    // red box at 2.5 and the floor at 0, so the distances are 3.5, 5.5, 7.5 and 10.
    PhysRigidActor* pRed = w.Box(true, PhysVec3{0, 2, 0}, PhysVec3{1, 0.5f, 1}, PhysFilterData{2, 0});
    PhysRigidActor* pTrigger = w.Box(true, PhysVec3{0, 4, 0}, PhysVec3{1, 0.5f, 1}, PhysFilterData{1, 0}, true);
    PhysRigidActor* pCrate = w.Box(false, PhysVec3{0, 6, 0}, PhysVec3{1, 0.5f, 1}, PhysFilterData{1, 0}, false, true);
    const PhysVec3 origin{0, 10, 0}, down{0, -1, 0};
    PhysRaycastBuffer hit;

    struct Case
    {
        const char* name;
        PhysQueryFilterData filter;
        PhysRigidActor* expected;
        float distance;
    };
    // Flags choose static or dynamic bodies and whether triggers count; data.word0 narrows the
    // hits by group, as PhysQueryPasses does.
    PhysQueryFilterData dynamicOnly, staticOnly, staticNoTriggers, staticNotRed;
    dynamicOnly.flags = PhysQueryFlag::Dynamic;
    staticOnly.flags = PhysQueryFlag::Static;
    staticNoTriggers.flags = PhysQueryFlag::Static | PhysQueryFlag::NoTriggers;
    staticNotRed.flags = PhysQueryFlag::Static;
    staticNotRed.data.word0 = ~2u;
    // The kinematic crate is found among dynamic bodies, and a static-only query still includes
    // triggers unless NoTriggers is set.
    const Case cases[] = {
        {"everything: the kinematic crate first", PhysQueryFilterData{}, pCrate, 3.5f},
        {"dynamic only", dynamicOnly, pCrate, 3.5f},
        {"static only: the trigger is included", staticOnly, pTrigger, 5.5f},
        {"static without triggers", staticNoTriggers, pRed, 7.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w.scene->Raycast(origin, down, 100.0f, hit, PhysHitFlag::Default, c.filter));
        EXPECT_EQ(hit.block.actor, c.expected);
        EXPECT_NEAR(hit.block.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.block.normal.y, 1.0f, 1e-4f);
    }
    // The query word skips the red group; a shape without the query flag is not seen.
    pTrigger->GetShapes()[0]->SetFlag(PhysShapeFlag::SceneQueryShape, false);
    ASSERT_TRUE(w.scene->Raycast(origin, down, 100.0f, hit, PhysHitFlag::Default, staticOnly));
    EXPECT_EQ(hit.block.actor, pRed);
    ASSERT_TRUE(w.scene->Raycast(origin, down, 100.0f, hit, PhysHitFlag::Default, staticNotRed));
    EXPECT_EQ(hit.block.actor, pFloor);
    EXPECT_NEAR(hit.block.position.y, 0.0f, 1e-3f);
    // With a reach of 5 the ray ends at y = 5, above every static top that staticNotRed can still
    // see, so nothing is hit and hasBlock is cleared.
    EXPECT_FALSE(w.scene->Raycast(origin, down, 5.0f, hit, PhysHitFlag::Default, staticNotRed)) << "beyond reach";
    EXPECT_FALSE(hit.hasBlock);
    // A zero direction or a NaN distance makes the query fail.
    EXPECT_FALSE(w.scene->Raycast(origin, PhysVec3{0, 0, 0}, 5.0f, hit)) << "no direction";
    EXPECT_FALSE(w.scene->Raycast(origin, down, NAN, hit));
}

TEST(PhysScene, TriangleMeshesAreOneSidedForRaysUnlessAsked)
{
    PhysTestWorld w;
    PhysRigidActor* pActor = PhysRigidActor::CreateStatic(PhysTransform{});
    ASSERT_NE(pActor->CreateShape(PhysGeometry::Triangles(Quad(5, 0, true)), w.material), nullptr);
    w.scene->AddActor(*pActor);
    w.actors.push_back(pActor);
    PhysRaycastBuffer hit;
    // The up-facing quad is hit from above with an upward normal, and is missed from below unless
    // MeshBothSides is asked for.
    EXPECT_TRUE(w.scene->Raycast(PhysVec3{0, 5, 0}, PhysVec3{0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.block.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(w.scene->Raycast(PhysVec3{0, -5, 0}, PhysVec3{0, 1, 0}, 10, hit)) << "back face";
    EXPECT_TRUE(w.scene->Raycast(PhysVec3{0, -5, 0}, PhysVec3{0, 1, 0}, 10, hit,
                                 PhysHitFlag::Default | PhysHitFlag::MeshBothSides));
}

TEST(PhysScene, BoxRestsOnTriangleMeshWhichDynamicBodiesRefuse)
{
    CountingErrors errors;
    PhysTestWorld w;
    auto mesh = Quad(5, 0, true);
    PhysRigidActor* pFloor = PhysRigidActor::CreateStatic(PhysTransform{});
    PhysShape* pShape = pFloor->CreateShape(PhysGeometry::Triangles(mesh), w.material);
    ASSERT_NE(pShape, nullptr);
    // A shape made directly on an actor has its group set by hand.
    pShape->SetSimulationFilterData(PhysFilterData{1, 0});
    w.scene->AddActor(*pFloor);
    w.actors.push_back(pFloor);
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 2, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    w.Step(180);
    // The box dropped from 2 rests at 0.5 on the mesh.
    EXPECT_NEAR(pBox->GetGlobalPose().p.y, 0.5f, 0.02f);

    PhysRigidActor* pDynamic = PhysRigidActor::CreateDynamic(PhysTransform{});
    // A dynamic actor refuses a triangle-mesh shape with one InvalidParameter error; once it is
    // kinematic it accepts one.
    EXPECT_EQ(pDynamic->CreateShape(PhysGeometry::Triangles(mesh), w.material), nullptr);
    EXPECT_EQ(errors.codes, std::vector<int>{PhysErrorCode::InvalidParameter});
    pDynamic->SetKinematic(true);
    EXPECT_NE(pDynamic->CreateShape(PhysGeometry::Triangles(mesh), w.material), nullptr);
    // This actor never joined the scene, so it is released here.
    pDynamic->Release();
}

TEST(PhysScene, ShapeRulesAndBadGeometry)
{
    CountingErrors errors;
    PhysTestWorld w;
    PhysRigidActor* pActor = PhysRigidActor::CreateDynamic(PhysTransform{});
    // Four bad shapes are refused: a zero box extent, a NaN radius, a null mesh, and a mesh whose
    // index 3 is out of range for its three vertices.
    EXPECT_EQ(pActor->CreateShape(PhysGeometry::Box(PhysVec3{0, 1, 1}), w.material), nullptr);
    EXPECT_EQ(pActor->CreateShape(PhysGeometry::Sphere(NAN), w.material), nullptr);
    EXPECT_EQ(pActor->CreateShape(PhysGeometry::Triangles(nullptr), w.material), nullptr);
    EXPECT_EQ(PhysTriangleMesh::Create({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 3}), nullptr) << "index out of range";
    PhysShape* pShape = pActor->CreateShape(PhysGeometry::Box(PhysVec3{1, 1, 1}), w.material);
    ASSERT_NE(pShape, nullptr);
    // Simulation and trigger at once are refused; the order clear-then-set works.
    EXPECT_FALSE(pShape->SetFlag(PhysShapeFlag::TriggerShape, true));
    EXPECT_TRUE(pShape->SetFlag(PhysShapeFlag::SimulationShape, false));
    EXPECT_TRUE(pShape->SetFlag(PhysShapeFlag::TriggerShape, true));
    EXPECT_TRUE(pShape->IsTrigger());
    // Five errors: the four bad creations plus the refused trigger flag.
    EXPECT_EQ(errors.codes.size(), 5u);
    pActor->Release();
}

TEST(PhysScene, D6JointLocksTranslationAxes)
{
    PhysTestWorld w;
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 10, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    // A null first actor ties the box to the world at its starting pose; every axis starts locked,
    // as the release test below shows.
    PhysD6Joint* pJoint = PhysD6Joint::Create(nullptr, pBox->GetGlobalPose(), pBox, PhysTransform{});
    ASSERT_NE(pJoint, nullptr);
    for (PhysD6Axis axis : {PhysD6Axis::Y, PhysD6Axis::Twist, PhysD6Axis::Swing1, PhysD6Axis::Swing2})
        pJoint->SetMotion(axis, PhysD6Motion::Free);
    pBox->SetLinearVelocity(PhysVec3{5, 0, 5});
    pBox->SetAngularVelocity(PhysVec3{0, 3, 0});
    // Only X and Z stay locked: the sideways velocity of 5 is held at 0, while gravity pulls the
    // box from 10 to below 6.
    w.Step(60);
    const PhysTransform pose = pBox->GetGlobalPose();
    EXPECT_NEAR(pose.p.x, 0.0f, 0.01f);
    EXPECT_NEAR(pose.p.z, 0.0f, 0.01f);
    EXPECT_LT(pose.p.y, 6.0f) << "Y stays free";
    pJoint->Release();
}

TEST(PhysScene, D6JointKeepsAnUprightSpinnerUpright)
{
    PhysTestWorld w;
    w.scene->SetGravity(PhysVec3{0, 0, 0});
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 0, 0}, PhysVec3{0.5f, 1.0f, 0.25f});
    PhysD6Joint* pJoint = PhysD6Joint::Create(nullptr, pBox->GetGlobalPose(), pBox, PhysTransform{});
    pJoint->SetMotion(PhysD6Axis::Swing1, PhysD6Motion::Free); // spin about Y only
    // The spin has small X and Z parts that the joint must remove.
    pBox->SetAngularVelocity(PhysVec3{0.5f, 20.0f, 0.3f});
    float worstTilt = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        w.Step();
        const PhysQuat q = pBox->GetGlobalPose().q;
        const float upY = 1.0f - 2.0f * (q.x * q.x + q.z * q.z); // local +Y in world, y component
        // The min keeps acos from getting a value rounded just above 1; the worst tilt over 120
        // steps must stay under 0.02 radians.
        worstTilt = std::max(worstTilt, std::acos(std::min(1.0f, upY)));
    }
    EXPECT_LT(worstTilt, 0.02f);
    pJoint->Release();
}

TEST(PhysScene, ReleasingABodyLeavesItsJointHarmless)
{
    PhysTestWorld w;
    PhysRigidActor* pBox = PhysRigidActor::CreateDynamic(PhysTestWorld::At(0, 3, 0));
    pBox->CreateShape(PhysGeometry::Box(PhysVec3{0.5f, 0.5f, 0.5f}), w.material);
    PhysD6Joint* pJoint = PhysD6Joint::Create(nullptr, pBox->GetGlobalPose(), pBox, PhysTransform{});
    w.scene->AddActor(*pBox); // joints reach the world with their actor
    w.Step(5);
    EXPECT_NEAR(pBox->GetGlobalPose().p.y, 3.0f, 1e-3f) << "locked on every axis";
    pBox->Release();
    // Releasing the box clears the joint's actor, and the joint can still be changed and stepped
    // before it is released itself.
    EXPECT_EQ(pJoint->GetActor(), nullptr);
    pJoint->SetMotion(PhysD6Axis::X, PhysD6Motion::Free);
    w.Step(5);
    pJoint->Release();
}

TEST(PhysScene, DebugLinesFollowTheVisualizationParameters)
{
    PhysTestWorld w;
    w.Box(true, PhysVec3{0, 0, 0}, PhysVec3{1, 1, 1});
    w.Box(false, PhysVec3{0, 3, 0}, PhysVec3{1, 1, 1});
    // Nothing is drawn until both a shape parameter and a nonzero scale are set.
    EXPECT_TRUE(w.scene->GetRenderBuffer().empty());
    w.scene->SetVisualizationParameter(PhysVisualization::CollisionShapes, 1.0f);
    EXPECT_TRUE(w.scene->GetRenderBuffer().empty()) << "scale 0 draws nothing";
    w.scene->SetVisualizationParameter(PhysVisualization::Scale, 1.0f);
    const std::vector<PhysDebugLine>& lines = w.scene->GetRenderBuffer();
    // Two boxes of 12 edges each make 24 lines.
    EXPECT_EQ(lines.size(), 24u);
    for (const PhysDebugLine& line : lines)
        EXPECT_EQ(line.color0 >> 24, 0xFFu);
    // Every line colour has a full top byte; Pack puts red in the next byte down and green in the
    // one below that.
    EXPECT_EQ(PhysDebugDrawer::Pack(btVector3(1, 0, 0)), 0xFFFF0000u);
    EXPECT_EQ(PhysDebugDrawer::Pack(btVector3(0, 1, 0)), 0xFF00FF00u);
}

TEST(PhysScene, RestitutionCombinesByAverage)
{
    auto bounce = [](float restitution, float groundRestitution)
    {
        PhysTestWorld w;
        // Ground is built while the material holds the ground's restitution, and the ball's value
        // is set after that.
        w.material = PhysMaterial(0.5f, 0.5f, groundRestitution);
        w.Ground();
        w.material = PhysMaterial(0.5f, 0.5f, restitution);
        PhysRigidActor* pBall = PhysRigidActor::CreateDynamic(PhysTestWorld::At(0, 2, 0));
        pBall->CreateShape(PhysGeometry::Sphere(0.25f), w.material)->SetSimulationFilterData({1, 0});
        w.scene->AddActor(*pBall);
        w.actors.push_back(pBall);
        float peak = 0.0f;
        bool landed = false;
        for (int i = 0; i < 180; ++i)
        {
            w.Step();
            const float vy = pBall->GetLinearVelocity().y;
            // The ball counts as landed once it rises faster than 0.5, and only heights from then
            // on count toward the bounce peak.
            landed = landed || vy > 0.5f;
            if (landed)
                peak = std::max(peak, pBall->GetGlobalPose().p.y);
        }
        return peak;
    };
    const float oneAndOne = bounce(1.0f, 1.0f);
    const float oneAndZero = bounce(1.0f, 0.0f);
    const float halfAndHalf = bounce(0.5f, 0.5f);
    EXPECT_GT(oneAndOne, 1.6f);
    // If restitutions combine by average, 1 with 0 bounces like 0.5 with 0.5.
    EXPECT_NEAR(oneAndZero, halfAndHalf, 0.05f) << "average of 1 and 0 is 0.5";
    EXPECT_LT(oneAndZero, 1.0f);
}
}

// A level's bodies enter the world as one batch: pairs touching from the
// start (boxes on the ground, a still kinematic body in a trigger) report at
// the first step, one released and one rebuilt while it is open cause no
// harm, and a query inside the batch already sees every body.
TEST(PhysScene, ActorsAddedInABatchJoinTheWorldWithTheirPairs)
{
    PhysTestWorld w;
    w.scene->BeginAddBatch();
    w.scene->BeginAddBatch(); // nested: the outer one closes it
    w.Ground();
    std::vector<PhysRigidActor*> boxes;
    for (int i = 0; i < 9; ++i)
        boxes.push_back(w.Box(false, PhysVec3{i * 1.5f, 0.5f, 0.0f}, PhysVec3{0.5f, 0.5f, 0.5f}));
    w.Release(boxes[4]);
    boxes.erase(boxes.begin() + 4);
    ASSERT_NE(boxes[5]->CreateShape(PhysGeometry::Box(PhysVec3{0.2f, 0.2f, 0.2f}), w.material), nullptr);
    // A still kinematic body inside a trigger: nothing moves that would make
    // Bullet look for this pair later.
    w.Box(true, PhysVec3{0, 5, 5}, PhysVec3{2, 2, 2}, PhysFilterData{1, 0, 0, 0}, true);
    w.Box(false, PhysVec3{0, 5, 5}, PhysVec3{0.5f, 0.5f, 0.5f}, PhysFilterData{1, 0, 0, 0}, false, true);
    // This call ends only the inner batch, so the ray below runs while still batching and must
    // already find boxes[2] at x = 3.
    w.scene->EndAddBatch();
    PhysRaycastBuffer hit;
    ASSERT_TRUE(w.scene->Raycast(PhysVec3{3.0f, 5.0f, 0.0f}, PhysVec3{0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.block.actor, boxes[2]);
    w.scene->EndAddBatch();
    EXPECT_FALSE(w.scene->IsBatching());

    // Touching from the start: reported by the first step.
    w.Step(1);
    // Each of the eight boxes on the ground reports one first touch at the first step, and the
    // kinematic body in the trigger reports one enter; 180 more steps add no repeats.
    EXPECT_EQ(w.callback.Count(PhysContactPairFlag::ActorPairHasFirstTouch), static_cast<int>(boxes.size()));
    EXPECT_EQ(w.callback.CountTriggers(PhysPairStatus::TouchFound), 1);
    w.Step(180);
    for (PhysRigidActor* pBox : boxes)
        EXPECT_NEAR(pBox->GetGlobalPose().p.y, 0.5f, 0.02f);
    EXPECT_EQ(w.callback.Count(PhysContactPairFlag::ActorPairHasFirstTouch), static_cast<int>(boxes.size()));
}

// Many waiting actors go while the batch is open (each clears its own slot
// of the queue), new ones may be made at their freed addresses, and one
// rebuilt twice while it waits keeps a single place: the world then holds
// each survivor once, and no released actor.
TEST(PhysScene, ActorsReleasedWhileWaitingForTheirBatchNeverEnterTheWorld)
{
    PhysTestWorld w;
    w.scene->BeginAddBatch();
    std::vector<PhysRigidActor*> kept;
    for (int i = 0; i < 400; ++i)
    {
        // Even indices are static, and every third box is released while waiting, so 134 of the
        // 400 go and 266 stay; the 100 added next make 366.
        PhysRigidActor* pBox =
            w.Box(i % 2 == 0, PhysVec3{(i % 20) * 2.0f, 0.5f, (i / 20) * 2.0f}, PhysVec3{0.5f, 0.5f, 0.5f});
        if (i % 3 == 0)
            w.Release(pBox);
        else
            kept.push_back(pBox);
    }
    for (int i = 0; i < 100; ++i)
        kept.push_back(w.Box(false, PhysVec3{i * 2.0f, 5.0f, -10.0f}, PhysVec3{0.5f, 0.5f, 0.5f}));
    // kept[7] is rebuilt twice while it waits.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(kept[7]->CreateShape(PhysGeometry::Sphere(0.2f), w.material), nullptr);
    // No actor joins the world until the batch ends; then each kept actor joins exactly once.
    for (const PhysRigidActor* pBox : kept)
        EXPECT_FALSE(pBox->IsInWorld());
    w.scene->EndAddBatch();

    EXPECT_EQ(w.scene->GetNbActors(), kept.size());
    EXPECT_EQ(w.scene->World()->getNumCollisionObjects(), static_cast<int>(kept.size()));
    for (const PhysRigidActor* pBox : kept)
        EXPECT_TRUE(pBox->IsInWorld());
    w.Step(2);
}

// The world's list of moving bodies, after bodies of both kinds left it in
// the order a level is emptied (first made, first gone) and in others: it
// holds exactly the moving bodies still there, and those go on falling.
TEST(PhysScene, RemovedBodiesLeaveTheWorldsListOfMovingBodies)
{
    PhysTestWorld w;
    w.Ground();
    std::vector<PhysRigidActor*> boxes;
    // Every third box is static, and all of them start at y = 3.
    for (int i = 0; i < 300; ++i)
        boxes.push_back(
            w.Box(i % 3 == 0, PhysVec3{(i % 20) * 2.0f, 3.0f, (i / 20) * 2.0f}, PhysVec3{0.5f, 0.5f, 0.5f}));
    std::vector<PhysRigidActor*> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        // Released: the first 100, every seventh, and indices 281 onward.
        if (i < 100 || i % 7 == 0 || i + 20 > boxes.size())
            w.Release(boxes[i]);
        else
            kept.push_back(boxes[i]);
    }
    std::vector<const btRigidBody*> expected;
    for (const PhysRigidActor* pBox : kept)
        if (pBox->IsDynamic())
            expected.push_back(pBox->Body());
    const btAlignedObjectArray<btRigidBody*>& moving = w.scene->World()->getNonStaticRigidBodies();
    // Both lists are sorted, so only membership is compared and Bullet's order does not matter.
    std::vector<const btRigidBody*> listed(&moving[0], &moving[0] + moving.size());
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);

    w.Step(120);
    for (const PhysRigidActor* pBox : kept)
        EXPECT_NEAR(pBox->GetGlobalPose().p.y, pBox->IsDynamic() ? 0.5f : 3.0f, 0.02f);
}

// A step works out the boxes of moving bodies only: a static body put
// elsewhere and a sleeping one moved without waking must still be found, and
// landed on, where they were put.
TEST(PhysScene, BodiesMovedWhileStillAreFoundWhereTheyWerePut)
{
    PhysTestWorld w;
    PhysRigidActor* pGround = w.Ground();
    PhysRigidActor* pPlatform = w.Box(true, PhysVec3{10, 2, 0}, PhysVec3{1, 0.5f, 1});
    PhysRigidActor* pCrate = w.Box(false, PhysVec3{0, 0.5f, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    w.Step(300);
    ASSERT_TRUE(pCrate->IsSleeping());

    // The static platform moves to x = 20, and the sleeping crate moves to x = 5 without being
    // woken; one step must leave the crate asleep.
    pPlatform->SetGlobalPose(w.At(20, 2, 0), true);
    pCrate->SetGlobalPose(w.At(5, 0.5f, 0), false);
    w.Step(1);
    ASSERT_TRUE(pCrate->IsSleeping());
    const auto hitBelow = [&](float x)
    {
        PhysRaycastBuffer hit;
        return w.scene->Raycast(PhysVec3{x, 10, 0}, PhysVec3{0, -1, 0}, 20.0f, hit) ? hit.block.actor : nullptr;
    };
    // Rays must find each body at its new place and find the ground where the bodies used to be.
    EXPECT_EQ(hitBelow(20), pPlatform);
    EXPECT_EQ(hitBelow(10), pGround);
    EXPECT_EQ(hitBelow(5), pCrate);
    EXPECT_EQ(hitBelow(0), pGround);

    // Dropped from 4, the box must land on the platform's top at 2.5 and rest at 3.
    PhysRigidActor* pDropped = w.Box(false, PhysVec3{20, 4, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    w.Step(120);
    EXPECT_NEAR(pDropped->GetGlobalPose().p.y, 3.0f, 0.02f) << "it rests on the platform where it was put";
}

namespace
{
// Size of the world-space bounding box of the body's collision shape.
btVector3 AabbSize(const PhysRigidActor* pActor)
{
    btVector3 lo, hi;
    pActor->Body()->getCollisionShape()->getAabb(pActor->Body()->getWorldTransform(), lo, hi);
    return hi - lo;
}
}

// Equal boxes share one Bullet shape; a change to one collider (its size,
// pose, material or trigger flag) must reach that collider only: the twin
// keeps its box, rests where it did and keeps its surface values.
TEST(PhysScene, ChangingOneOfTwoEqualBoxesLeavesTheOtherAlone)
{
    PhysTestWorld w;
    w.Ground();
    const std::size_t boxesBefore = PhysBoxShapeCache::Count();
    PhysRigidActor* pA = w.Box(false, PhysVec3{-3, 0.5f, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    PhysRigidActor* pB = w.Box(false, PhysVec3{3, 0.5f, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    // Two equal boxes add one shape to the cache and use the same Bullet shape.
    EXPECT_EQ(PhysBoxShapeCache::Count(), boxesBefore + 1);
    EXPECT_EQ(pA->GetShapes()[0]->BulletShape(), pB->GetShapes()[0]->BulletShape());
    w.Step(30);
    const btVector3 sizeB = AabbSize(pB);

    PhysShape* pShapeA = pA->GetShapes()[0];
    // Resizing A, moving it and giving it a new material must leave A with a shape of its own.
    ASSERT_TRUE(pShapeA->SetGeometry(PhysGeometry::Box(PhysVec3{1.0f, 1.0f, 1.0f})));
    pA->SetGlobalPose(PhysTestWorld::At(-3, 1.0f, 0));
    pShapeA->SetMaterial(PhysMaterial(0.9f, 0.9f, 0.7f));
    EXPECT_NE(pShapeA->BulletShape(), pB->GetShapes()[0]->BulletShape());
    w.Step(60);
    EXPECT_NEAR(pA->GetGlobalPose().p.y, 1.0f, 0.02f);
    EXPECT_NEAR(pB->GetGlobalPose().p.y, 0.5f, 0.02f);
    EXPECT_NEAR(AabbSize(pA).y(), 2.0f, 0.2f);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(AabbSize(pB)[axis], sizeB[axis], 1e-3f);
    // B keeps the material values it was made with, checked as restitution 0 and friction 0.5.
    EXPECT_FLOAT_EQ(pB->Body()->getRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(pB->Body()->getFriction(), 0.5f);

    // A box taken back to the shared size meets its twin's shape again; a
    // trigger flag or a local pose still belongs to one shape only.
    ASSERT_TRUE(pShapeA->SetGeometry(PhysGeometry::Box(PhysVec3{0.5f, 0.5f, 0.5f})));
    EXPECT_EQ(pShapeA->BulletShape(), pB->GetShapes()[0]->BulletShape());
    // Back at the shared size, A uses B's shape again without adding a cache entry.
    EXPECT_EQ(PhysBoxShapeCache::Count(), boxesBefore + 1);
    ASSERT_TRUE(pShapeA->SetFlag(PhysShapeFlag::SimulationShape, false));
    ASSERT_TRUE(pShapeA->SetFlag(PhysShapeFlag::TriggerShape, true));
    pB->GetShapes()[0]->SetLocalPose(PhysTestWorld::At(0, 0.5f, 0));
    EXPECT_TRUE(pB->GetShapes()[0]->GetFlags() & PhysShapeFlag::SimulationShape);
    EXPECT_FALSE(pB->GetShapes()[0]->IsTrigger());
    w.Step(60);
    EXPECT_NEAR(pB->GetGlobalPose().p.y, 0.0f, 0.02f); // its box now sits half a unit above the body

    w.Release(pA);
    w.Release(pB);
    // With both boxes released, the cache is back to its starting count.
    EXPECT_EQ(PhysBoxShapeCache::Count(), boxesBefore);
}

// The first shape lives in the actor's own block: shapes detached and made
// again in any order, and failed ones, leave every shape usable.
TEST(PhysScene, ShapesDetachedAndMadeAgainStayUsable)
{
    PhysTestWorld w;
    CountingErrors errors;
    w.Ground();
    PhysRigidActor* pBox = w.Box(false, PhysVec3{0, 3, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    PhysShape* pFirst = pBox->GetShapes()[0];
    PhysShape* pSecond = pBox->CreateShape(PhysGeometry::Sphere(0.25f), w.material);
    ASSERT_NE(pSecond, nullptr);
    // The first shape is detached while another remains on the actor.
    pBox->DetachShape(pFirst);
    // A negative extent is refused, the one error this test expects.
    EXPECT_EQ(pBox->CreateShape(PhysGeometry::Box(PhysVec3{-1, 1, 1}), w.material), nullptr);
    PhysShape* pThird = pBox->CreateShape(PhysGeometry::Box(PhysVec3{0.5f, 0.5f, 0.5f}), w.material);
    ASSERT_NE(pThird, nullptr);
    pBox->DetachShape(pSecond);
    pThird->SetSimulationFilterData(PhysFilterData{1, 0, 0, 0});
    // Only the third shape is left, in group 1, and the box falls from 3 to rest at 0.5.
    ASSERT_EQ(pBox->GetNbShapes(), 1u);
    w.Step(180);
    EXPECT_NEAR(pBox->GetGlobalPose().p.y, 0.5f, 0.02f);
    EXPECT_EQ(errors.codes.size(), 1u);
}

// A released body wakes exactly the bodies it touched, whichever of the two
// a touch lists first, and its touches leave with it: the boxes that rested
// on it fall and report their new touch with the ground once.
TEST(PhysScene, ReleasingABodyWakesWhatRestedOnItAndForgetsItsTouches)
{
    PhysTestWorld w;
    PhysRigidActor* pGround = w.Ground();
    // Touches list the lower address first: the plank is the middle one of
    // three, so one box on it comes first in its touch and the other second.
    std::vector<PhysRigidActor*> three;
    for (int i = 0; i < 3; ++i)
        three.push_back(w.Box(false, PhysVec3{i * 10.0f, 0.5f, 10}, PhysVec3{0.5f, 0.5f, 0.5f}));
    std::sort(three.begin(), three.end(), std::less<PhysRigidActor*>());
    PhysRigidActor* pBefore = three[0];
    PhysRigidActor* pPlank = three[1];
    PhysRigidActor* pAfter = three[2];
    // The plank becomes 4 long and lies on the ground at the origin, with the other two boxes on
    // its ends at x = -1 and 1; the box at x = 6 touches none of them.
    ASSERT_TRUE(pPlank->GetShapes()[0]->SetGeometry(PhysGeometry::Box(PhysVec3{2.0f, 0.5f, 0.5f})));
    pPlank->SetGlobalPose(PhysTestWorld::At(0, 0.5f, 0));
    pBefore->SetGlobalPose(PhysTestWorld::At(-1, 1.5f, 0));
    pAfter->SetGlobalPose(PhysTestWorld::At(1, 1.5f, 0));
    PhysRigidActor* pAside = w.Box(false, PhysVec3{6, 0.5f, 0}, PhysVec3{0.5f, 0.5f, 0.5f});
    w.Step(300);
    ASSERT_TRUE(pBefore->IsSleeping());
    ASSERT_TRUE(pAfter->IsSleeping());
    ASSERT_TRUE(pAside->IsSleeping());
    // Contacts are cleared so that only reports after the release are counted.
    w.callback.contacts.clear();

    w.Release(pPlank);
    // Releasing the plank wakes both boxes that rested on it and leaves the unrelated box asleep.
    EXPECT_FALSE(pBefore->IsSleeping());
    EXPECT_FALSE(pAfter->IsSleeping());
    EXPECT_TRUE(pAside->IsSleeping());
    w.Step(120);
    EXPECT_NEAR(pBefore->GetGlobalPose().p.y, 0.5f, 0.02f);
    EXPECT_NEAR(pAfter->GetGlobalPose().p.y, 0.5f, 0.02f);
    int groundTouches = 0;
    for (const RecordedContact& contact : w.callback.contacts)
    {
        EXPECT_NE(contact.a, pPlank);
        EXPECT_NE(contact.b, pPlank);
        if ((contact.a == pGround || contact.b == pGround) &&
            (contact.flags & PhysContactPairFlag::ActorPairHasFirstTouch))
            ++groundTouches;
    }
    // The two fallen boxes each report one new first touch with the ground, and no report names
    // the plank.
    EXPECT_EQ(groundTouches, 2);
}

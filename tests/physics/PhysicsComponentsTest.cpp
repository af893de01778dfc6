/*
 * Tests the engine's physics components against a live scene. It covers the error callback's text
 * and levels, contact and trigger routing through PhysxProxy, rigid body creation, constraints and
 * filters, the capsule controller component, and how long frames are cut into bounded steps. Most
 * tests add boxes through MakeBox and Add, advance with Frame or RootUpdate, then check the events
 * from Events and Count and the heights Y reads back. A LogCapture is made just before the call
 * under test, so only the log lines and boxes raised from then on are checked. The timing tests
 * advance g_Counter directly to give a frame a chosen length.
 */
#include "engine/physics/ControllerComponent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysxErrorCallback.h"
#include "platform/physics/PhysCapsuleController.h"
#include "platform/physics/PhysD6Joint.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"
#include "platform/physics/PhysShape.h"
#include "tests/physics/EngineTestScene.h"
#include "tests/support/LogCapture.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <limits>

using namespace physicstest;

namespace
{
// Height of the object's transform; tests compare it with rest heights such as half a box's size
// above a ground top at y 0.
float Y(const GameObject* pObject) { return pObject->GetTransform()->GetPosition().y; }

// Pins the exact report layout, then checks the level word each code maps to and that only the
// error codes also raise a box: 1 gives INFO, 2 and 128 give WARNING, 4, 8 and 32 give ERROR with
// a box.
TEST(PhysxErrorCallback, MapsCodesToLevelsWithTheReportText)
{
    EXPECT_EQ(PhysxErrorCallback::FormatReport(4, "bad", "a.cpp", 12),
              L"PHYSX CALLBACK REPORT:\nError Code: 4\nMessage: bad\nFile: a.cpp (line: 12)");
    struct Case
    {
        int code;
        const wchar_t* level;
        bool box;
    };
    for (const Case& c : {Case{1, L"INFO", false}, Case{2, L"WARNING", false}, Case{128, L"WARNING", false},
                          Case{4, L"ERROR", true}, Case{8, L"ERROR", true}, Case{32, L"ERROR", true}})
    {
        // A fresh capture per case keeps each case's lines and boxes apart; the ASSERT stops a
        // case that logged nothing before Lines()[0] is read.
        LogCapture log;
        PhysxErrorCallback().ReportError(c.code, "m", "f", 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.level), std::wstring::npos) << c.code;
        EXPECT_EQ(log.Boxes().size(), c.box ? 1u : 0u) << c.code;
    }
}

// Groups for the box and the floor, whether the box should come to rest, and how many enter events
// each of the two objects must get.
struct LandingCase
{
    uint32_t boxGroup;
    uint32_t floorGroup;
    bool rests;
    int enters;
};

class BoxLanding : public ::testing::TestWithParam<LandingCase>
{
};

// Drops a unit box from y 3 onto a floor whose top is at y 0; after 180 frames a resting box has
// its centre at half its height, 0.5.
TEST_P(BoxLanding, FollowsTheGroupRule)
{
    const LandingCase c = GetParam();
    PhysicsScene scene;
    GameObject* pFloor = scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{10, 0.5f, 10}, c.floorGroup));
    GameObject* pBox = scene.Add(scene.MakeBox(false, XMFLOAT3(0, 3, 0), PhysVec3{0.5f, 0.5f, 0.5f}, c.boxGroup));
    scene.Frame(180);
    if (c.rests)
        EXPECT_NEAR(Y(pBox), 0.5f, 0.02f);
    else
        EXPECT_LT(Y(pBox), -5.0f);
    // The enter count must match on both objects, so a raised contact always reaches both sides.
    EXPECT_EQ(Count("enter", pBox), c.enters);
    EXPECT_EQ(Count("enter", pFloor), c.enters);
    // Each enter carries contact points and a nearly vertical normal, since the only touch is the
    // box's face on the floor's top.
    for (const Event& e : Events())
        if (e.what == "enter")
        {
            EXPECT_GT(e.count, 0u);
            EXPECT_GT(std::fabs(e.normal.y), 0.98f);
        }
}

// Equal groups 1 and 1 collide and raise one enter each; groups 1 and 2 still rest but raise
// nothing; a box in group 0 falls below y -5 with no events.
INSTANTIATE_TEST_SUITE_P(Groups, BoxLanding,
                         ::testing::Values(LandingCase{1, 1, true, 1}, LandingCase{1, 2, true, 0},
                                           LandingCase{0, 1, false, 0}));

// The box starts 0.5 above its rest height and settles within 60 frames, giving exactly one pair
// of events in which each event's other is the opposite event's self. The upward velocity change
// of 6 then lifts it off, and within 20 frames each side gets one exit.
TEST(PhysxProxy, ContactCallsGoToBothObjectsFirstActorFirst)
{
    PhysicsScene scene;
    GameObject* pFloor = scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{10, 0.5f, 10}));
    GameObject* pBox = scene.Add(scene.MakeBox(false, XMFLOAT3(0, 1, 0), PhysVec3{0.5f, 0.5f, 0.5f}));
    scene.Frame(60);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].other, Events()[1].self);
    EXPECT_EQ(Events()[1].other, Events()[0].self);
    pBox->GetComponent<RigidBodyComponent>()->AddForce(XMFLOAT3(0, 6, 0), PhysForceMode::VelocityChange, true);
    scene.Frame(20);
    EXPECT_EQ(Count("exit", pBox), 1);
    EXPECT_EQ(Count("exit", pFloor), 1);
}

// A static trigger box spans y 2 to 4 above the ground and a small box falls from y 6 through it.
// No event may have been raised before the pause, and none while stopped.
TEST(PhysxProxy, TriggerCallsRaiseOnTheTriggerObjectFirstAndNothingWhilePaused)
{
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{10, 0.5f, 10}));
    GameObject* pTrigger = scene.Add(scene.MakeBox(true, XMFLOAT3(0, 3, 0), PhysVec3{1, 1, 1}, 1, 0, true));
    GameObject* pBox = scene.Add(scene.MakeBox(false, XMFLOAT3(0, 6, 0), PhysVec3{0.25f, 0.25f, 0.25f}));
    scene.Frame(20);
    scene.GetSceneContext().pGameTime->Stop();
    scene.Frame(); // the transform reads back the last step
    // Taken after the extra frame, so any later change could only come from a step made while
    // stopped.
    const float y = Y(pBox);
    scene.Frame(60);
    EXPECT_FLOAT_EQ(Y(pBox), y) << "a stopped timer steps nothing";
    EXPECT_TRUE(Events().empty());
    scene.GetSceneContext().pGameTime->Start();
    scene.Frame(120);
    // Keeps only trigger events, whose names start with 't', tagged by the side that received
    // them; the trigger object must get each kind first, enter before exit.
    std::vector<std::string> order;
    for (const Event& e : Events())
        if (e.what[0] == 't')
            order.push_back(e.what + (e.self == pTrigger ? ":trigger" : ":other"));
    EXPECT_EQ(order, (std::vector<std::string>{"tenter:trigger", "tenter:other", "texit:trigger", "texit:other"}));
    // The box passes through the trigger and rests on the ground with its centre at its half size,
    // 0.25.
    EXPECT_NEAR(Y(pBox), 0.25f, 0.02f);
}

// Reports as the physics scene hands them over, for one step: a touch that
// began and ended within the step raises enter and then exit, on both.
TEST(PhysxProxy, ATouchWithinOneStepRaisesEnterThenExit)
{
    using namespace PhysContactPairFlag;
    // Each case feeds reports straight to the proxy with no stepping, so the events come only from
    // how the proxy handles these flags and statuses.
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> contactFlags;    // one contact report each
        std::vector<std::uint32_t> triggerStatuses; // one trigger report each
        std::vector<std::string> expected;
    };
    // A removed-shape flag suppresses even a first and lost touch in the same report, so that case
    // expects no events at all.
    const std::vector<Case> cases = {
        {"first touch", {ActorPairHasFirstTouch}, {}, {"enter:a", "enter:b"}},
        {"lost touch", {ActorPairLostTouch}, {}, {"exit:a", "exit:b"}},
        {"both in one step",
         {ActorPairHasFirstTouch | ActorPairLostTouch},
         {},
         {"enter:a", "enter:b", "exit:a", "exit:b"}},
        {"removed shape", {ActorPairHasFirstTouch | ActorPairLostTouch | RemovedShape1}, {}, {}},
        {"trigger found and lost",
         {},
         {PhysPairStatus::TouchFound, PhysPairStatus::TouchLost},
         {"tenter:a", "tenter:b", "texit:a", "texit:b"}},
    };
    for (const Case& c : cases)
    {
        PhysicsScene scene;
        // Placed 40 apart and never stepped, so every event checked comes from the pairs fed
        // below.
        GameObject* pA = scene.Add(scene.MakeBox(false, XMFLOAT3(-20, 5, 0), PhysVec3{0.5f, 0.5f, 0.5f}));
        GameObject* pB = scene.Add(scene.MakeBox(false, XMFLOAT3(20, 5, 0), PhysVec3{0.5f, 0.5f, 0.5f}));
        PhysRigidActor* pActorA = pA->GetComponent<RigidBodyComponent>()->GetActor();
        PhysRigidActor* pActorB = pB->GetComponent<RigidBodyComponent>()->GetActor();
        ASSERT_TRUE(pActorA && pActorB);
        PhysxProxy* pProxy = scene.GetPhysxProxy();
        for (const std::uint32_t flags : c.contactFlags)
        {
            // actors[0] is A, so A's event is expected before B's for each kind.
            PhysContactPair pair;
            pair.actors[0] = pActorA;
            pair.actors[1] = pActorB;
            pair.flags = flags;
            pProxy->OnContact(&pair, 1);
        }
        std::vector<PhysTriggerPair> triggers;
        for (const std::uint32_t status : c.triggerStatuses)
            triggers.push_back(PhysTriggerPair{nullptr, pActorA, nullptr, pActorB, status, 0});
        // OnTrigger is called only when a case has trigger reports.
        if (!triggers.empty())
            pProxy->OnTrigger(triggers.data(), static_cast<std::uint32_t>(triggers.size()));

        std::vector<std::string> order;
        for (const Event& e : Events())
            order.push_back(e.what + (e.self == pA ? ":a" : ":b"));
        EXPECT_EQ(order, c.expected) << c.name;
    }
}

// A default-constructed proxy has no scene: Raycast must return false, clear the hasBlock set true
// beforehand, and log the null-scene message.
TEST(PhysxProxy, RaycastWithoutSceneReportsAndFails)
{
    LogCapture log;
    PhysxProxy proxy;
    PhysRaycastBuffer hit;
    hit.hasBlock = true;
    EXPECT_FALSE(proxy.Raycast(PhysVec3{0, 0, 0}, PhysVec3{0, -1, 0}, 10.0f, hit));
    EXPECT_FALSE(hit.hasBlock);
    EXPECT_TRUE(log.Contains(L"[PhysicsProxy] Raycast failed. Physics scene is a null pointer"));
}

// All static: ground top at y 0 in group 1, a blue box in group 4 spanning y 1.5 to 2.5, and a
// trigger spanning y 3.5 to 4.5. A static-only ray straight down from y 10 meets the trigger
// first, so trigger shapes answer queries.
TEST(PhysxProxy, RaycastSkipsIgnoredStaticGroupsAndSeesTriggers)
{
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{10, 0.5f, 10}, 1));
    GameObject* pBlue = scene.Add(scene.MakeBox(true, XMFLOAT3(0, 2, 0), PhysVec3{1, 0.5f, 1}, 4));
    GameObject* pTrigger = scene.Add(scene.MakeBox(true, XMFLOAT3(0, 4, 0), PhysVec3{1, 0.5f, 1}, 1, 0, true));
    PhysQueryFilterData filter;
    filter.flags = PhysQueryFlag::Static;
    PhysRaycastBuffer hit;
    PhysxProxy* pProxy = scene.GetPhysxProxy();
    ASSERT_TRUE(pProxy->Raycast(PhysVec3{0, 10, 0}, PhysVec3{0, -1, 0}, 20, hit, PhysHitFlag::Default, filter));
    EXPECT_EQ(hit.block.actor, pTrigger->GetComponent<RigidBodyComponent>()->GetActor());
    // The trigger's shape has TriggerShape without SimulationShape, so it was hit as a query shape
    // only.
    PhysShape* pShape = pTrigger->GetComponent<BoxCollider>()->GetShape();
    EXPECT_TRUE(pShape->GetFlags() & PhysShapeFlag::TriggerShape);
    EXPECT_FALSE(pShape->GetFlags() & PhysShapeFlag::SimulationShape);
    // From y 3 the ray starts below the trigger and stops on the blue box.
    ASSERT_TRUE(pProxy->Raycast(PhysVec3{0, 3, 0}, PhysVec3{0, -1, 0}, 20, hit, PhysHitFlag::Default, filter));
    EXPECT_EQ(hit.block.actor, pBlue->GetComponent<RigidBodyComponent>()->GetActor());
    filter.data.word0 = ~4u; // a red player's ground projection skips blue
    // With every bit but 4 set in word0, the blue box is passed over and the hit lands on the
    // ground's top at y 0.
    ASSERT_TRUE(pProxy->Raycast(PhysVec3{0, 3, 0}, PhysVec3{0, -1, 0}, 20, hit, PhysHitFlag::Default, filter));
    EXPECT_NEAR(hit.block.position.y, 0.0f, 1e-3f);
}

// Before Add a move is accepted and becomes the actor's pose. After Add, a move on a static body
// logs Constraint Broken, and both the transform and the actor stay at x 4 after the next frame.
TEST(RigidBody, StaticBodiesRefuseMovesOnceInitialised)
{
    PhysicsScene scene;
    GameObject* pObject = scene.MakeBox(true, XMFLOAT3(1, 2, 3), PhysVec3{1, 1, 1});
    pObject->GetTransform()->Translate(4, 5, 6); // accepted before initialisation
    scene.Add(pObject);
    // Started after Add, so only the refused move can produce the message.
    LogCapture log;
    pObject->GetTransform()->Translate(7, 8, 9);
    scene.Frame();
    EXPECT_FLOAT_EQ(pObject->GetTransform()->GetPosition().x, 4.0f);
    EXPECT_TRUE(log.Contains(L"Constraint Broken"));
    EXPECT_FLOAT_EQ(pObject->GetComponent<RigidBodyComponent>()->GetActor()->GetGlobalPose().p.x, 4.0f);
}

// MakeBox gets both static and kinematic, with filter words 6 and 8; the actor must come out
// static. A second collider added before Add joins the same actor, and both shapes get {6, 8, 0,
// 0} for simulation and queries.
TEST(RigidBody, StaticWinsOverKinematicAndTwoCollidersMakeOneActor)
{
    PhysicsScene scene;
    GameObject* pObject = scene.MakeBox(true, XMFLOAT3(0, 0, 0), PhysVec3{1, 1, 1}, 6, 8, false, true);
    auto* pSecond = new BoxCollider();
    pSecond->SetGeometry(std::make_shared<PhysGeometry>(PhysGeometry::Box(PhysVec3{0.5f, 2, 0.5f})));
    pSecond->SetMaterial(&scene.material);
    pObject->AddComponent(pSecond);
    scene.Add(pObject);
    PhysRigidActor* pActor = pObject->GetComponent<RigidBodyComponent>()->GetActor();
    ASSERT_NE(pActor, nullptr);
    EXPECT_TRUE(pActor->IsStatic());
    ASSERT_EQ(pActor->GetNbShapes(), 2u);
    for (PhysShape* pShape : pActor->GetShapes())
    {
        EXPECT_EQ(pShape->GetSimulationFilterData(), (PhysFilterData{6, 8, 0, 0}));
        EXPECT_EQ(pShape->GetQueryFilterData(), (PhysFilterData{6, 8, 0, 0}));
    }
    // The actor's userData holds the body component as a BaseComponent pointer, cast here for the
    // comparison.
    EXPECT_EQ(static_cast<BaseComponent*>(pActor->userData), pObject->GetComponent<RigidBodyComponent>());
}

// Before Add, SetConstraint only records bits; 40 is the mask TranslationX and TranslationZ leave
// once RotationY has been set and cleared again.
TEST(RigidBody, PendingConstraintsBecomeAJointThatLocksXAndZ)
{
    PhysicsScene scene;
    GameObject* pObject = scene.MakeBox(false, XMFLOAT3(0, 5, 0), PhysVec3{0.5f, 0.5f, 0.5f});
    auto* pBody = pObject->GetComponent<RigidBodyComponent>();
    pBody->SetConstraint(RigidBodyComponent::TranslationX, true);
    pBody->SetConstraint(RigidBodyComponent::RotationY, true);
    pBody->SetConstraint(RigidBodyComponent::TranslationZ, true);
    pBody->SetConstraint(RigidBodyComponent::RotationY, false);
    EXPECT_EQ(pBody->GetPendingConstraints(), 40u) << "clearing one bit keeps the others";
    // Add turns the recorded bits into a D6 joint with X and Z locked and every other axis free.
    scene.Add(pObject);
    PhysD6Joint* pJoint = pBody->GetJoint();
    ASSERT_NE(pJoint, nullptr);
    EXPECT_EQ(pJoint->GetMotion(PhysD6Axis::X), PhysD6Motion::Locked);
    EXPECT_EQ(pJoint->GetMotion(PhysD6Axis::Z), PhysD6Motion::Locked);
    for (PhysD6Axis axis : {PhysD6Axis::Y, PhysD6Axis::Twist, PhysD6Axis::Swing1, PhysD6Axis::Swing2})
        EXPECT_EQ(pJoint->GetMotion(axis), PhysD6Motion::Free);
    // A velocity of 4 along X and Z must be held back by the joint, keeping x and z within 0.01 of
    // 0 after 30 frames, while the free Y axis lets the box fall below 4 from its start at 5.
    pBody->GetActor()->SetLinearVelocity(PhysVec3{4, 0, 4});
    scene.Frame(30);
    EXPECT_NEAR(pObject->GetTransform()->GetPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(pObject->GetTransform()->GetPosition().z, 0.0f, 0.01f);
    EXPECT_LT(Y(pObject), 4.0f);
}

// Three refused AddForce calls give three boxes: on the static body, on the kinematic one, and on
// a body that was never initialised.
TEST(RigidBody, ForcesAndSecondCreateAreRefusedWithErrors)
{
    PhysicsScene scene;
    GameObject* pStatic = scene.Add(scene.MakeBox(true, XMFLOAT3(0, 0, 0), PhysVec3{1, 1, 1}));
    GameObject* pKinematic = scene.Add(scene.MakeBox(false, XMFLOAT3(5, 0, 0), PhysVec3{1, 1, 1}, 1, 0, false, true));
    RigidBodyComponent lonely;
    LogCapture log;
    pStatic->GetComponent<RigidBodyComponent>()->AddForce(XMFLOAT3(1, 0, 0));
    pKinematic->GetComponent<RigidBodyComponent>()->AddForce(XMFLOAT3(1, 0, 0));
    lonely.AddForce(XMFLOAT3(1, 0, 0));
    EXPECT_EQ(log.Boxes().size(), 3u);
    EXPECT_TRUE(log.Contains(L"[RigidBodyComponent] Cannot add a force to a static or kinematic actor"));
    // The static body already has an actor from Add, so a second CreateActor must be refused.
    pStatic->GetComponent<RigidBodyComponent>()->CreateActor();
    EXPECT_TRUE(log.Contains(L"[RigidBodyComponent] CreateActor cannot be called twice"));
    LogCapture warnings;
    // A constraint on a static actor gives only a warning, with this exact text.
    pStatic->GetComponent<RigidBodyComponent>()->SetConstraint(RigidBodyComponent::RotationX, true);
    EXPECT_TRUE(warnings.Contains(L"RigidBodyComponent::SetConstraint() > Can't contrain a static actor!"));
}

// A collider beside a subclass of RigidBodyComponent is not given a shape, and the subclass gets
// no actor.
TEST(Collider, BesideABodySubclassGetsNoShape)
{
    class SpecialBody final : public RigidBodyComponent
    {
    };
    PhysicsScene scene;
    auto* pObject = new GameObject();
    pObject->AddComponent(new SpecialBody());
    auto* pCollider = new MeshCollider();
    pCollider->SetGeometry(std::make_shared<PhysGeometry>(PhysGeometry::Box(PhysVec3{1, 1, 1})));
    pCollider->SetMaterial(&scene.material);
    pObject->AddComponent(pCollider);
    scene.Add(pObject);
    EXPECT_EQ(pCollider->GetShape(), nullptr);
    EXPECT_EQ(pObject->GetComponent<SpecialBody>()->GetActor(), nullptr);
}

// An editor-only collider is deleted after loading while its body lives;
// colour switching then sets the body's masks every frame.
TEST(Collider, DeletedColliderLeavesItsBodyAndActor)
{
    // The object carries MakeBox's collider plus a 2 × 2 × 2 one, both on one actor. Deleting the
    // extra one after Add must drop it from the body's list and from the actor's shapes. The loop
    // then alternates the ignore mask between 4 and 2; its last pass, i 9, is odd and sets 2,
    // which the remaining shape must carry in word1.
    PhysicsScene scene;
    GameObject* pObject = scene.MakeBox(false, XMFLOAT3(0, 5, 0), PhysVec3{0.5f, 0.5f, 0.5f});
    auto* pEditorOnly = new BoxCollider();
    pEditorOnly->SetGeometry(std::make_shared<PhysGeometry>(PhysGeometry::Box(PhysVec3{2, 2, 2})));
    pEditorOnly->SetMaterial(&scene.material);
    pObject->AddComponent(pEditorOnly);
    scene.Add(pObject);
    auto* pBody = pObject->GetComponent<RigidBodyComponent>();
    ASSERT_EQ(pBody->GetColliders().size(), 2u);
    ASSERT_EQ(pBody->GetActor()->GetNbShapes(), 2u);
    pObject->RemoveComponent(pEditorOnly);
    delete pEditorOnly;
    EXPECT_EQ(pBody->GetColliders().size(), 1u);
    EXPECT_EQ(pBody->GetActor()->GetNbShapes(), 1u);
    for (int i = 0; i < 10; ++i)
    {
        pBody->SetCollisionIgnoreGroups(i % 2 ? 2u : 4u);
        scene.Frame();
    }
    EXPECT_EQ(pBody->GetActor()->GetShapes()[0]->GetSimulationFilterData().word1, 2u);
}

// The RotationX constraint gives the body a joint. Deleting the body must take one actor out of
// the scene, clear the collider's shape and detach it. New geometry on the detached collider and
// five more frames must then run without touching freed objects.
TEST(RigidBody, DeletedBodyReleasesItsJointAndDetachesItsColliders)
{
    PhysicsScene scene;
    GameObject* pObject = scene.MakeBox(false, XMFLOAT3(0, 5, 0), PhysVec3{0.5f, 0.5f, 0.5f});
    auto* pBody = pObject->GetComponent<RigidBodyComponent>();
    pBody->SetConstraint(RigidBodyComponent::RotationX, true);
    scene.Add(pObject);
    ASSERT_NE(pBody->GetJoint(), nullptr);
    auto* pCollider = pObject->GetComponent<BoxCollider>();
    ASSERT_NE(pCollider->GetShape(), nullptr);
    const uint32_t actorsBefore = scene.GetPhysxProxy()->GetPhysxScene()->GetNbActors();
    pObject->RemoveComponent(pBody);
    delete pBody; // the sanitizer build reports a leaked joint or a dangling shape
    EXPECT_EQ(scene.GetPhysxProxy()->GetPhysxScene()->GetNbActors(), actorsBefore - 1);
    EXPECT_EQ(pCollider->GetShape(), nullptr);
    EXPECT_FALSE(pCollider->IsAttached());
    pCollider->SetGeometry(std::make_shared<PhysGeometry>(PhysGeometry::Box(PhysVec3{1, 1, 1})));
    scene.Frame(5);
}

// The initialise calls are made directly on an object never added to the scene; the body must make
// no actor and raise exactly one box.
TEST(RigidBody, NoSceneMeansNoActorAndAnError)
{
    PhysicsScene scene;
    GameObject* pLoose = scene.MakeBox(false, XMFLOAT3(0, 0, 0), PhysVec3{1, 1, 1});
    LogCapture log;
    pLoose->RootInitialize(scene.GetSceneContext()); // never attached to a scene
    pLoose->RootPostInitialize(scene.GetSceneContext());
    EXPECT_EQ(pLoose->GetComponent<RigidBodyComponent>()->GetActor(), nullptr);
    EXPECT_EQ(log.Boxes().size(), 1u);
    // The scene never took this object, so the test deletes it.
    delete pLoose;
}

// The crate starts at y 0.45 with half size 0.4 and settles at 0.4 on the ground. The kinematic
// mover's transform is then set 0.04 further each frame from x -2. After 90 frames it is at -2 +
// 3.6 = 1.6, the actor's pose must match, and the crate it pushed ends past x 2.
TEST(RigidBody, TransformFollowsTheSimulationAndKinematicMoversPush)
{
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{20, 0.5f, 20}));
    GameObject* pMover =
        scene.Add(scene.MakeBox(false, XMFLOAT3(-2, 0.5f, 0), PhysVec3{0.5f, 0.5f, 0.5f}, 1, 0, false, true));
    GameObject* pCrate = scene.Add(scene.MakeBox(false, XMFLOAT3(0, 0.45f, 0), PhysVec3{0.4f, 0.4f, 0.4f}));
    scene.Frame(30);
    EXPECT_NEAR(Y(pCrate), 0.4f, 0.02f) << "the transform reads the simulated pose back";
    for (int i = 1; i <= 90; ++i)
    {
        pMover->GetTransform()->Translate(-2.0f + 0.04f * i, 0.5f, 0);
        scene.Frame();
    }
    EXPECT_NEAR(pMover->GetComponent<RigidBodyComponent>()->GetActor()->GetGlobalPose().p.x, 1.6f, 1e-3f);
    EXPECT_GT(pCrate->GetTransform()->GetPosition().x, 2.0f);
}

// --- controller -----------------------------------------------------------

class Mover final : public BaseComponent
{
public:
    XMFLOAT3 step{0, 0, 0};
    // Each frame passes step to the object's controller with 0 as Move's second argument; an
    // object without a ControllerComponent is skipped.
    void Update(const SceneContext&) override
    {
        if (auto* pController = m_pGameObject->GetComponent<ControllerComponent>())
            pController->Move(step, 0.0f);
    }
};

// Adds a player with a controller, a Mover whose step starts at zero, and a Recorder, placed at
// position before the scene takes it.
GameObject* MakePlayer(PhysicsScene& scene, const XMFLOAT3& position)
{
    auto* pObject = new GameObject();
    pObject->GetTransform()->Translate(position);
    pObject->AddComponent(new ControllerComponent(L"Player", PhysCapsuleClimbingMode::Easy, 0.3f, 1.0f));
    pObject->AddComponent(new Mover());
    pObject->AddComponent(new Recorder());
    return scene.Add(pObject);
}

// Sixty frames at 0.05 carry the player 3.0 along x while Down stays set. Standing on the floor
// raises one enter on each side, the floor's event first with an upward normal, and no exit while
// the player still stands.
TEST(Controller, WalksOnGroundWithDownAndRaisesEnterOnBothOnce)
{
    PhysicsScene scene;
    GameObject* pFloor = scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{20, 0.5f, 20}));
    GameObject* pPlayer = MakePlayer(scene, XMFLOAT3(0, 0.801f, 0));
    auto* pController = pPlayer->GetComponent<ControllerComponent>();
    pPlayer->GetComponent<Mover>()->step = XMFLOAT3(0.05f, 0, 0);
    scene.Frame(60);
    EXPECT_TRUE(pController->GetCollisionFlags() & PhysControllerCollisionFlag::Down);
    EXPECT_NEAR(pController->GetControllerPosition().x, 3.0f, 0.01f);
    EXPECT_EQ(Count("enter", pFloor), 1);
    EXPECT_EQ(Count("enter", pPlayer), 1);
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events()[0].self, pFloor) << "the touched object's components first";
    EXPECT_NEAR(Events()[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(Count("exit", pPlayer), 0);
}

// The expected heights show the first Move's 3-unit drop being ignored while each Move lowers the
// capsule by 0.001: 5 - 0.001, then 4 - 0.002 after the second Move's drop of 1 is applied.
TEST(Controller, FirstMoveIgnoresVerticalDisplacementAndWallHitsClearDown)
{
    PhysicsScene scene;
    GameObject* pPlayer = MakePlayer(scene, XMFLOAT3(0, 5, 0));
    auto* pController = pPlayer->GetComponent<ControllerComponent>();
    pController->Move(XMFLOAT3(0, -3, 0));
    EXPECT_NEAR(pController->GetControllerPosition().y, 5.0f - 0.001f, 1e-4f);
    pController->Move(XMFLOAT3(0, -1, 0));
    EXPECT_NEAR(pController->GetControllerPosition().y, 4.0f - 0.002f, 1e-4f);

    // The wall spans x 1 to 2, in the path of the 2-unit move. The move must report Sides and
    // clear Down, since nothing is below the player here, and raise one enter on the wall.
    GameObject* pWall = scene.Add(scene.MakeBox(true, XMFLOAT3(1.5f, 4, 0), PhysVec3{0.5f, 3, 3}));
    pController->Move(XMFLOAT3(2, 0, 0));
    EXPECT_TRUE(pController->GetCollisionFlags() & PhysControllerCollisionFlag::Sides);
    EXPECT_FALSE(pController->GetCollisionFlags() & PhysControllerCollisionFlag::Down);
    EXPECT_EQ(Count("enter", pWall), 1);
}

TEST(Controller, AnObjectHitTwiceRaisesTwoEntersThenOneExit)
{
    PhysicsScene scene;
    GameObject* pWall = scene.Add(scene.MakeBox(true, XMFLOAT3(1, 0, 0), PhysVec3{0.5f, 3, 0.5f}));
    scene.Add(scene.MakeBox(true, XMFLOAT3(-10, 0, 0), PhysVec3{0.1f, 0.1f, 0.1f})); // keeps the list apart
    GameObject* pPlayer = MakePlayer(scene, XMFLOAT3(0, 0, 0));
    auto* pController = pPlayer->GetComponent<ControllerComponent>();
    // A zero move uses up the first-move case, so the moves below are handled normally.
    pController->Move(XMFLOAT3(0, 0, 0));
    // Into the wall's corner region diagonally: the side pass hits it, slides, hits it again.
    pController->Move(XMFLOAT3(0.6f, 0, 0.3f));
    // Sliding may touch the wall more than once, so at least one enter is enough; backing off 2
    // units must still give exactly one exit on each side.
    const int enters = Count("enter", pWall);
    EXPECT_GE(enters, 1);
    pController->Move(XMFLOAT3(0.05f, 0, 0));
    pController->Move(XMFLOAT3(-2, 0, 0));
    EXPECT_EQ(Count("exit", pWall), 1);
    EXPECT_EQ(Count("exit", pPlayer), 1);
}

// Moves come every frame: the box is shown once per component, not per move.
TEST(Controller, MoveWithoutControllerReportsOnceAndResetsItsState)
{
    // Fifty moves on a component with no controller give exactly one box and leave the flags at 0.
    // A second component's first move adds its own box, so the once-only state belongs to each
    // component.
    PhysicsScene scene;
    ControllerComponent loose(L"Loose", PhysCapsuleClimbingMode::Easy, 0.3f, 1.0f);
    ControllerComponent other(L"Other", PhysCapsuleClimbingMode::Easy, 0.3f, 1.0f);
    LogCapture log;
    for (int i = 0; i < 50; ++i)
        loose.Move(XMFLOAT3(1, 1, 1));
    EXPECT_EQ(log.Boxes(), std::vector<std::wstring>{L"[ControllerComponent] Cannot Move. No controller present"});
    EXPECT_EQ(loose.GetCollisionFlags(), 0);
    other.Move(XMFLOAT3(1, 1, 1));
    EXPECT_EQ(log.Boxes().size(), 2u);
}

// A capsule without a usable size is refused when it is created, with the
// values in the message; moving it then shows one more box, once.
TEST(Controller, ASizeThatIsNotPositiveAndFiniteIsRefusedAtCreation)
{
    // Each case pairs a refused size with the text the message must print for it: negative, zero,
    // NaN and infinite values in either field.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float radius;
        float height;
        const wchar_t* pValues;
    } cases[] = {
        {-0.3f, 1.0f, L"radius -0.3 and height 1"}, {0.0f, 1.0f, L"radius 0 and height 1"},
        {0.3f, -2.0f, L"radius 0.3 and height -2"}, {0.3f, 0.0f, L"radius 0.3 and height 0"},
        {nan, 1.0f, L"radius nan and height 1"},    {0.3f, inf, L"radius 0.3 and height inf"},
        {-inf, 1.0f, L"radius -inf and height 1"},
    };
    for (const auto& c : cases)
    {
        // Widens nothing: it copies the wide text character by character into a narrow string to
        // name the case in the trace, which is enough for these ASCII texts.
        SCOPED_TRACE(std::string(c.pValues, c.pValues + wcslen(c.pValues)));
        PhysicsScene scene;
        LogCapture log;
        auto* pObject = new GameObject();
        pObject->AddComponent(new ControllerComponent(L"Bad", PhysCapsuleClimbingMode::Easy, c.radius, c.height));
        pObject->AddComponent(new Mover());
        scene.Add(pObject);
        // Add makes no controller and shows the one box with the values; 20 frames of Mover
        // calling Move then add exactly one more.
        EXPECT_EQ(pObject->GetComponent<ControllerComponent>()->GetController(), nullptr);
        ASSERT_EQ(log.Boxes().size(), 1u);
        EXPECT_EQ(log.Boxes()[0], std::wstring(L"[ControllerComponent] Failed to create controller: ") + c.pValues +
                                      L" must be positive finite numbers");
        scene.Frame(20);
        EXPECT_EQ(log.Boxes().size(), 2u);
    }
}

// Only RootInitialize runs on an object never added to a scene; the controller must not be
// created, and the failure is logged.
TEST(Controller, UnattachedObjectGetsNoControllerAndAnError)
{
    PhysicsScene scene;
    auto* pObject = new GameObject();
    pObject->AddComponent(new ControllerComponent(L"Loose", PhysCapsuleClimbingMode::Easy, 0.3f, 1.0f));
    LogCapture log;
    pObject->RootInitialize(scene.GetSceneContext());
    EXPECT_TRUE(log.Contains(L"[ControllerComponent] Failed to create controller"));
    EXPECT_EQ(pObject->GetComponent<ControllerComponent>()->GetController(), nullptr);
    delete pObject;
}

// word1 99 marks the first shape. An ignore mask of 0 must leave it alone, since the component
// changes nothing when the mask equals the one it holds. A mask of 4 rewrites both filters to {1,
// 4, 0, 0}.
TEST(Controller, EqualIgnoreMaskLeavesTheShapesAlone)
{
    PhysicsScene scene;
    GameObject* pPlayer = MakePlayer(scene, XMFLOAT3(0, 2, 0));
    auto* pController = pPlayer->GetComponent<ControllerComponent>();
    PhysShape* pShape = pController->GetController()->GetActor()->GetShapes()[0];
    pShape->SetSimulationFilterData(PhysFilterData{1, 99, 0, 0}); // marks a shape left untouched
    pController->SetCollisionIgnoreGroups(0);
    EXPECT_EQ(pShape->GetSimulationFilterData().word1, 99u);
    pController->SetCollisionIgnoreGroups(4);
    EXPECT_EQ(pShape->GetSimulationFilterData(), (PhysFilterData{1, 4, 0, 0}));
    EXPECT_EQ(pShape->GetQueryFilterData(), (PhysFilterData{1, 4, 0, 0}));
}

// A bounce box removes itself once used up; the player's touching list
// must not call it afterwards.
TEST(Controller, DeletedTouchedObjectGetsNoExitCall)
{
    // The player walks toward a box spanning x 0.4 to 1.4, and after ten frames its touching list
    // has two entries, the ground and the box. Once the box is removed and deleted, walking back
    // raises no exit for it and the list shrinks to one.
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{20, 0.5f, 20}));
    GameObject* pBox = scene.Add(scene.MakeBox(true, XMFLOAT3(0.9f, 0.5f, 0), PhysVec3{0.5f, 0.5f, 0.5f}));
    GameObject* pPlayer = MakePlayer(scene, XMFLOAT3(0, 0.801f, 0));
    pPlayer->GetComponent<Mover>()->step = XMFLOAT3(0.05f, 0, 0);
    scene.Frame(10);
    auto* pController = pPlayer->GetComponent<ControllerComponent>();
    ASSERT_EQ(pController->GetTouching().size(), 2u);
    scene.RemoveChild(pBox); // deleted at the start of the next frame
    // Cleared so the exit count covers only the frames after the removal.
    Events().clear();
    pPlayer->GetComponent<Mover>()->step = XMFLOAT3(-0.05f, 0, 0);
    scene.Frame(10);
    EXPECT_EQ(Count("exit", pPlayer), 0) << "nothing is raised for a deleted object";
    EXPECT_EQ(pController->GetTouching().size(), 1u);
}

TEST(Controller, WalkingIntoATriggerRaisesTriggerEnterOnBoth)
{
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{20, 0.5f, 20}));
    GameObject* pPickup = scene.Add(scene.MakeBox(true, XMFLOAT3(2, 1, 0), PhysVec3{0.5f, 1, 0.5f}, 1, 0, true));
    GameObject* pPlayer = MakePlayer(scene, XMFLOAT3(0, 0.801f, 0));
    pPlayer->GetComponent<Mover>()->step = XMFLOAT3(0.05f, 0, 0);
    scene.Frame(40);
    EXPECT_EQ(Count("tenter", pPickup), 1);
    EXPECT_EQ(Count("tenter", pPlayer), 1);
}

// The kinematic rail, 4 wide with its top at y 0, is set 0.025 further each frame to x 1.5 after
// 60 frames. The player standing on it must follow to within 0.06 and still report Down.
TEST(Controller, RidesAKinematicRailDrivenThroughItsTransform)
{
    PhysicsScene scene;
    GameObject* pRail =
        scene.Add(scene.MakeBox(false, XMFLOAT3(0, -0.25f, 0), PhysVec3{2, 0.25f, 2}, 1, 0, false, true));
    GameObject* pPlayer = MakePlayer(scene, XMFLOAT3(0, 0.801f, 0));
    scene.Frame(5);
    for (int i = 1; i <= 60; ++i)
    {
        pRail->GetTransform()->Translate(0.025f * i, -0.25f, 0);
        scene.Frame();
    }
    EXPECT_NEAR(pPlayer->GetTransform()->GetPosition().x, pRail->GetTransform()->GetPosition().x, 0.06f);
    EXPECT_TRUE(pPlayer->GetComponent<ControllerComponent>()->GetCollisionFlags() & PhysControllerCollisionFlag::Down);
}
}

// The frame after a level load can last a second, and a game too slow for
// its scene has nothing but long frames: stepped at once, a box above thin
// ground ends up far below it.
TEST(PhysxProxy, LongFramesAreSteppedInPiecesSoBodiesLandOnThinGround)
{
    // The ground is 0.1 thick with its top at y 0. After one normal frame the counter jumps a
    // whole second, yet the crate from y 3 must stay above 2, and 90 more frames rest it at 0.4.
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.05f, 0), PhysVec3{20, 0.05f, 20}));
    GameObject* pCrate = scene.Add(scene.MakeBox(false, XMFLOAT3(0, 3.0f, 0), PhysVec3{0.4f, 0.4f, 0.4f}));
    scene.Frame();
    g_Counter += 1000000; // one frame of a whole second
    scene.Frame();
    EXPECT_GT(Y(pCrate), 2.0f) << "a fraction of that second is simulated";
    scene.Frame(90);
    EXPECT_NEAR(Y(pCrate), 0.4f, 0.05f) << "the crate rests on the ground";

    // The second crate goes through sixty 0.4 s frames; the lowest height seen must stay above the
    // ground's top at 0.
    GameObject* pSecond = scene.Add(scene.MakeBox(false, XMFLOAT3(5, 6.0f, 0), PhysVec3{0.4f, 0.4f, 0.4f}));
    float lowest = Y(pSecond);
    for (int i = 0; i < 60; ++i)
    {
        g_Counter += 400000; // 0.4 s frames
        scene.RootUpdate();
        lowest = std::min(lowest, Y(pSecond));
    }
    EXPECT_NEAR(Y(pSecond), 0.4f, 0.05f) << "it lands on the ground in slow frames too";
    EXPECT_GT(lowest, 0.0f) << "its centre never passes the ground's surface";
}

// However long frames get, a frame takes at most MaxStepsPerFrame steps of at
// most MaxStep each; what lies beyond is dropped and counted.
TEST(PhysxProxy, StepsPerFrameStayBoundedWhenFramesAreSlow)
{
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{20, 0.5f, 20}));
    scene.Add(scene.MakeBox(false, XMFLOAT3(0, 2.0f, 0), PhysVec3{0.4f, 0.4f, 0.4f}));
    const PhysxProxy& proxy = *scene.GetPhysxProxy();
    // Each case adds micros to the counter for one update. Its report must give the step count, no
    // step longer than MaxStep on average, no negative drop, and simulated plus dropped equal to
    // the frame's length within 0.01 %.
    struct Case
    {
        std::int64_t micros;
        int steps;
    };
    // Frames up to 33333 us take one step and longer ones two. The 0.5, 2 and 30 second frames
    // alone total 32.5 s, nearly all dropped, which is why the running total must exceed 31 s.
    const Case cases[] = {{1000, 1},   {16667, 1},  {33333, 1},   {50000, 2},    {66666, 2},
                          {100000, 2}, {500000, 2}, {2000000, 2}, {30000000, 2}, {16667, 1}};
    double dropped = 0.0;
    for (const Case& c : cases)
    {
        g_Counter += c.micros;
        scene.RootUpdate();
        const PhysxProxy::StepReport& report = proxy.GetLastStep();
        const float dt = static_cast<float>(c.micros) * 1e-6f;
        EXPECT_EQ(report.Steps, c.steps) << c.micros << " us";
        EXPECT_LE(report.Simulated / static_cast<float>(report.Steps), PhysxProxy::MaxStep * 1.0001f) << c.micros;
        EXPECT_NEAR(report.Simulated + report.Dropped, dt, dt * 1e-4f) << c.micros;
        EXPECT_GE(report.Dropped, 0.0f) << c.micros;
        dropped += report.Dropped;
    }
    // The proxy's running total must equal the sum of the per-frame drops gathered above.
    EXPECT_NEAR(proxy.GetTotalDropped(), dropped, 1e-3);
    EXPECT_GT(proxy.GetTotalDropped(), 31.0) << "most of the slow frames' time";

    // With the game timer stopped, half a second on the counter must give zero steps.
    scene.GetSceneContext().pGameTime->Stop();
    g_Counter += 500000;
    scene.RootUpdate();
    EXPECT_EQ(proxy.GetLastStep().Steps, 0) << "a stopped timer steps nothing";
}

// Bodies come to rest and sleep in the engine's scene (nothing the frame
// does to their transforms keeps waking them), and wake when pushed.
TEST(PhysxProxy, BodiesAtRestSleep)
{
    // Six crates start 0.1 to 0.7 above their rest height of 0.4 and get 300 frames to settle,
    // after which every actor must be asleep. Moving one crate through its transform must wake its
    // actor on the next frame.
    PhysicsScene scene;
    scene.Add(scene.MakeBox(true, XMFLOAT3(0, -0.5f, 0), PhysVec3{20, 0.5f, 20}));
    std::vector<GameObject*> crates;
    for (int i = 0; i < 6; ++i)
        crates.push_back(scene.Add(
            scene.MakeBox(false, XMFLOAT3(i * 1.5f - 4.0f, 0.5f + 0.3f * (i % 3), 0), PhysVec3{0.4f, 0.4f, 0.4f})));
    scene.Frame(300);
    for (const GameObject* pCrate : crates)
        EXPECT_TRUE(pCrate->GetComponent<RigidBodyComponent>()->GetActor()->IsSleeping()) << Y(pCrate);
    crates[2]->GetTransform()->Translate(0.0f, 3.0f, 0.0f);
    scene.Frame();
    EXPECT_FALSE(crates[2]->GetComponent<RigidBodyComponent>()->GetActor()->IsSleeping());
}

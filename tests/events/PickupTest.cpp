#include "engine/physics/RigidBodyComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/InitialForceComponent.h"
#include "gameplay/components/PickupComponent.h"
#include "platform/physics/PhysRigidActor.h"
#include "tests/events/LevelRun.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eventstest;

namespace
{
const char* PickupLevel = "tests/data/events/pickups.json";
}

// A ball falls through an armed coin: a point, an instance where the coin
// was, the coin gone the next frame. One falling through a coin that is not
// armed yet is ignored.
TEST(Pickup, ArmedEntryFiresSpawnsAndRemovesTheRoot)
{
    LevelRun run(PickupLevel);
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    int frames = 0;
    while (pState->Points == 0 && frames < 200)
    {
        run.Frame();
        ++frames;
    }
    ASSERT_EQ(pState->Points, 1u);
    EXPECT_GT(frames, 16) << "not before PickupTime";
    EXPECT_NE(run.Find(L"Coin"), nullptr);
    run.Frame();
    EXPECT_EQ(run.Find(L"Coin"), nullptr);
    // The root instance (the holder's placeholder made another one).
    const GameObject* pMarker = nullptr;
    for (GameObject* pRoot : run.Scene().GetRoots())
        if (pRoot->GetName() == L"Marker")
            pMarker = pRoot;
    ASSERT_NE(pMarker, nullptr);
    const XMFLOAT3& at = pMarker->GetTransform()->GetWorldPosition();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);

    run.Frame(120);
    EXPECT_EQ(pState->Points, 1u);
    EXPECT_NE(run.Find(L"LateCoin"), nullptr);
    EXPECT_LT(run.Find(L"LateBall")->GetTransform()->GetWorldPosition().y, -0.5f) << "it fell through";
}

// 32 frames of 1/64 s use up a lifetime of 0.5 s exactly: it ends then.
TEST(Pickup, DespawnTimeRemovesItsObjectOnlyWhenPositive)
{
    LevelRun run(PickupLevel);
    run.Frame(31);
    EXPECT_NE(run.Find(L"ShortLived"), nullptr);
    run.Frame();
    EXPECT_NE(run.Find(L"ShortLived"), nullptr) << "queued, deleted at the start of the next frame";
    run.Frame();
    EXPECT_EQ(run.Find(L"ShortLived"), nullptr);
    run.Frame(200);
    EXPECT_NE(run.Find(L"Keeper"), nullptr);
}

TEST(PrefabComponent, ReplacesItsObjectUnderTheSameParent)
{
    LevelRun run(PickupLevel);
    run.Frame(2);
    GameObject* pHolder = run.Find(L"Holder");
    ASSERT_NE(pHolder, nullptr);
    EXPECT_EQ(run.Find(L"Placeholder"), nullptr);
    ASSERT_EQ(pHolder->GetChildren().size(), 1u);
    GameObject* pMarker = pHolder->GetChildren()[0];
    EXPECT_EQ(pMarker->GetName(), L"Marker");
    const XMFLOAT3& position = pMarker->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    EXPECT_NEAR(std::fabs(pMarker->GetTransform()->GetRotation().y), std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(pMarker->GetTransform()->GetScale().x, 1.0f) << "scale is not copied";
    EXPECT_NEAR(pMarker->GetTransform()->GetWorldPosition().x, 11.0f, 1e-5f);
}

// An instance's children are post-initialised before their parent: a static
// trigger on a child still gets its actor where the instance stands, not at
// its local position, and keeps it there.
TEST(PrefabComponent, StaticChildOfAnInstanceStandsWhereTheInstanceIs)
{
    LevelRun run("tests/data/events/prefab_trigger.json");
    run.Frame(4);
    GameObject* pTrigger = run.Find(L"PostTrigger");
    ASSERT_NE(pTrigger, nullptr);
    const XMFLOAT3 world = pTrigger->GetTransform()->GetWorldPosition();
    const XMFLOAT3 actor = pTrigger->GetComponent<RigidBodyComponent>()->GetPosition();
    for (const XMFLOAT3& p : {world, actor})
    {
        EXPECT_NEAR(p.x, 5.0f, 1e-5f);
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
        EXPECT_NEAR(p.z, 7.0f, 1e-5f);
    }
}

// One push on the second update, mass ignored; a static body refuses it
// with its error, once.
TEST(InitialForce, OneVelocityChangeOnTheSecondUpdate)
{
    LogCapture log;
    LevelRun run(PickupLevel);
    auto* pBody = run.Get<RigidBodyComponent>(L"Pushed");
    ASSERT_NE(pBody, nullptr);
    run.Frame();
    ASSERT_NE(pBody->GetActor(), nullptr);
    EXPECT_LE(pBody->GetActor()->GetLinearVelocity().y, 0.0f);
    run.Frame();
    // Pushed in the update before this frame's step; gravity took one step.
    const float vy = pBody->GetActor()->GetLinearVelocity().y;
    EXPECT_NEAR(vy, 10.0f - 9.81f * 2.0f / 64.0f, 0.2f);
    run.Frame(3);
    EXPECT_NEAR(pBody->GetActor()->GetLinearVelocity().y, vy - 9.81f * 3.0f / 64.0f, 0.2f) << "once";
    std::size_t errors = 0;
    for (const std::wstring& box : log.Boxes())
        errors +=
            box.find(L"[RigidBodyComponent] Cannot add a force to a static or kinematic actor") != std::wstring::npos;
    EXPECT_EQ(errors, 1u);
}

// The follower and the ground marker take the player the level's spawner
// made last, by themselves, and take it again after it is replaced.
#include "gameplay/components/GameState.h"
#include "gameplay/components/PlayerSpawnerComponent.h"
#include "gameplay/components/ProjectGroundComponent.h"
#include "gameplay/components/TrackObjectComponent.h"
#include "tests/player/PlayerTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace playertest;

TEST(TrackPlayer, FollowerAndMarkerAcquireTheSpawnedPlayer)
{
    LevelRun run("tests/data/player/track.json");
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    auto* pFollow = run.Find<TrackObjectComponent>(L"Follower");
    auto* pMarker = run.Find<ProjectGroundComponent>(L"Marker");
    ASSERT_NE(pFollow, nullptr);
    ASSERT_NE(pMarker, nullptr);
    GameObject* pPlayer = run.Root(L"Player");
    ASSERT_NE(pPlayer, nullptr);

    // No spawner yet: nothing to follow.
    run.Frame(3);
    EXPECT_FALSE(pFollow->TrackedTransform.IsValid());
    EXPECT_FALSE(pMarker->TrackObject.IsValid());

    // A spawner outside the scene (never updated) that names the player.
    GameObject spawnerObject;
    auto* pSpawner = new PlayerSpawnerComponent();
    spawnerObject.AddComponent(pSpawner);
    pSpawner->SpawnedPlayer.Set(pPlayer->GetTransform());
    pState->PlayerSpawner.Set(pSpawner);

    run.Frame();
    ASSERT_TRUE(pFollow->TrackedTransform.IsValid());
    EXPECT_EQ(pFollow->TrackedTransform.Get(), pPlayer->GetTransform());
    EXPECT_FLOAT_EQ(run.Root(L"Follower")->GetTransform()->GetPosition().x, 0.0f)
        << "no movement in the frame it acquires";
    ASSERT_TRUE(pMarker->CollisionController.IsValid());
    EXPECT_EQ(pMarker->CollisionController.Get(), pPlayer->GetComponent<ControllerComponent>());

    run.Frame(120);
    EXPECT_GT(run.Root(L"Follower")->GetTransform()->GetPosition().x, 3.5f);
    // The player ignores the blue group: the marker passes the blue platform.
    EXPECT_NEAR(run.Root(L"Marker")->GetTransform()->GetWorldPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(run.Root(L"Marker")->GetTransform()->GetWorldPosition().x, 4.0f, 1e-3f);

    // The player dies: both keep looking until the spawner has a new one.
    run.Scene().DeleteGameObject(pPlayer);
    pSpawner->SpawnedPlayer.Set(nullptr);
    run.Frame(2);
    EXPECT_FALSE(pFollow->TrackedTransform.IsValid());
    EXPECT_FALSE(pMarker->TrackObject.IsValid());
    GameObject* pNext = run.Scene().CreateGameObject(true, "Next");
    pNext->GetTransform()->Translate(-6.0f, 1.0f, 0.0f);
    pSpawner->SpawnedPlayer.Set(pNext->GetTransform());
    run.Frame(3);
    EXPECT_EQ(pFollow->TrackedTransform.Get(), pNext->GetTransform());
    EXPECT_EQ(pMarker->TrackObject.Get(), pNext->GetTransform());
    EXPECT_FALSE(pMarker->CollisionController.IsValid()) << "the new player has no controller";
    pState->PlayerSpawner.Set(nullptr);
}

// Each frame closes dt x SmoothSpeed of the gap, but never more than all of
// it: a long frame or a high speed lands on the target instead of passing it.
TEST(TrackPlayer, FollowerNeverOvershoots)
{
    LevelRun run("tests/data/player/track.json");
    auto* pFollow = run.Find<TrackObjectComponent>(L"Follower");
    ASSERT_NE(pFollow, nullptr);
    TransformComponent* pOwn = run.Root(L"Follower")->GetTransform();
    GameObject* pTarget = run.Scene().CreateGameObject(true, "Target");
    pTarget->GetTransform()->Translate(10.0f, 0.0f, 0.0f);
    pFollow->TrackedTransform.Set(pTarget->GetTransform());
    pFollow->SmoothSpeed = 0.0f;
    run.Frame(2); // the target attached and placed

    struct Case
    {
        float smoothSpeed;
        float afterOneFrame, afterTwoFrames; // x, with frames of 16 ms
    };
    const Case cases[] = {
        {1.0f, 0.16f, 0.16f + 9.84f * 0.016f},
        {62.5f, 10.0f, 10.0f},
        {100.0f, 10.0f, 10.0f},
        {250.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        pOwn->Translate(0.0f, 0.0f, 0.0f);
        pFollow->SmoothSpeed = c.smoothSpeed;
        run.Frame();
        EXPECT_NEAR(pOwn->GetPosition().x, c.afterOneFrame, 1e-4f) << "SmoothSpeed " << c.smoothSpeed;
        run.Frame();
        EXPECT_NEAR(pOwn->GetPosition().x, c.afterTwoFrames, 1e-4f) << "SmoothSpeed " << c.smoothSpeed;
    }
}

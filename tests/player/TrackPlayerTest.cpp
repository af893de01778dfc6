// The follower and the ground marker take the player the level's spawner
// made last, by themselves, and take it again after it is replaced.
#include "gameplay/components/GameState.h"
#include "gameplay/components/PlayerSpawnerComponent.h"
#include "gameplay/components/ProjectGroundComponent.h"
#include "gameplay/components/TrackObjectComponent.h"
#include "tests/player/PlayerTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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

// The follower chases its target at SmoothSpeed times the gap: a still
// target's gap shrinks by e^-SmoothSpeed a second and is never passed, and a
// target moving at a steady speed is trailed by speed / SmoothSpeed, at
// every frame rate alike (a frame's step scaled by its time is not: it trails
// a running player by 30 % more at 60 frames a second than at 10).
TEST(TrackPlayer, FollowsAlikeAtEveryFrameRateAndNeverOvershoots)
{
    LevelRun run("tests/data/player/track.json");
    auto* pFollow = run.Find<TrackObjectComponent>(L"Follower");
    ASSERT_NE(pFollow, nullptr);
    TransformComponent* pOwn = run.Root(L"Follower")->GetTransform();
    GameObject* pTarget = run.Scene().CreateGameObject(true, "Target");
    pFollow->TrackedTransform.Set(pTarget->GetTransform());
    const float speed = 4.0f;
    pFollow->SmoothSpeed = speed;
    // The target updates after the follower: its world position is made at
    // once, so that the follower sees where it is now.
    auto place = [pTarget](float x, float z)
    {
        pTarget->GetTransform()->Translate(x, 0.0f, z);
        pTarget->GetTransform()->UpdateTransforms(true);
    };

    struct Case
    {
        int milliseconds; // one frame
        float stillGap, movingGap;
    };
    std::vector<Case> cases;
    for (int milliseconds : {100, 50, 20, 16, 8, 4})
    {
        // A still target 10 units away, for 0.8 s.
        place(10.0f, 0.0f);
        pOwn->Translate(0.0f, 0.0f, 0.0f);
        run.Frame(1, milliseconds);
        pOwn->Translate(0.0f, 0.0f, 0.0f);
        float lastX = 0.0f;
        for (int t = 0; t < 800; t += milliseconds)
        {
            run.Frame(1, milliseconds);
            const float x = pOwn->GetPosition().x;
            EXPECT_LE(x, 10.0f) << "passed the target at " << milliseconds << " ms a frame";
            EXPECT_GE(x, lastX) << milliseconds << " ms a frame";
            lastX = x;
        }
        const float stillGap = 10.0f - pOwn->GetPosition().x;

        // The target runs at 6 units/s along z for 1.6 s, from the follower.
        place(0.0f, 0.0f);
        pOwn->Translate(0.0f, 0.0f, 0.0f);
        run.Frame(1, milliseconds);
        pOwn->Translate(0.0f, 0.0f, 0.0f);
        for (int t = milliseconds; t <= 1600; t += milliseconds)
        {
            place(0.0f, 6.0f * static_cast<float>(t) / 1000.0f);
            run.Frame(1, milliseconds);
        }
        cases.push_back({milliseconds, stillGap, 6.0f * 1.6f - pOwn->GetPosition().z});
    }
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.stillGap, 10.0f * std::exp(-speed * 0.8f), 1e-3f) << c.milliseconds << " ms a frame";
        // speed / SmoothSpeed once settled: 1.5 (1 - e^-6.4) after 1.6 s.
        EXPECT_NEAR(c.movingGap, 6.0f / speed * (1.0f - std::exp(-speed * 1.6f)), 1e-3f)
            << c.milliseconds << " ms a frame";
    }
}

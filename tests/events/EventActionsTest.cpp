/*
 * Tests the event actions on actions.json. Events are fetched by their level ids through the
 * component registry and activated by hand. Many of them chain to event 900, which adds a point,
 * so a rise in GameState Points shows that a chain was reached. The tests cover chaining when an
 * action's own work is skipped, cycles, each action's effect, unsigned wrapping of points and
 * lives, and the order in which editors write members.
 */
#include "engine/sound/SoundManager.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/Editor.h"
#include "game/registry/EditorRegistry.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/PlayerSpawnerComponent.h"
#include "gameplay/events/EventActivate.h"
#include "gameplay/events/EventAddLive.h"
#include "gameplay/events/EventAddPoint.h"
#include "gameplay/events/EventLoadScene.h"
#include "gameplay/events/EventMoveObject.h"
#include "gameplay/events/EventPause.h"
#include "gameplay/events/EventPauseMusic.h"
#include "gameplay/events/EventQuitGame.h"
#include "gameplay/events/EventSetRespawnPoint.h"
#include "gameplay/events/EventSpawnPrefab.h"
#include "tests/events/LevelRun.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace eventstest;

namespace
{
const char* ActionsLevel = "tests/data/events/actions.json";

// Null when the id is unknown or its component is not an EventComponent.
EventComponent* EventById(int id) { return dynamic_cast<EventComponent*>(ReferenceType<BaseComponent>::GetById(id)); }

void ExpectNear(const XMFLOAT3& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}
}

// Every action with a chain reaches it whatever became of its own work,
// except EventActivate without a live object.
TEST(EventChains, SkippedWorkStillChainsExceptActivateWithoutObject)
{
    // Made before the level loads, so warnings given during the run are caught.
    LogCapture log;
    LevelRun run(ActionsLevel);
    run.Frame();
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    // Each case measures the points it adds, so the count must start at 0.
    ASSERT_EQ(pState->Points, 0u);

    struct Case
    {
        int id;
        const char* what;
        unsigned int pointsAdded;
    };
    // Only case 10, an EventActivate with ActivateObject -1 (see 758), stops its chain. Every
    // other case reaches event 900 and adds exactly one point.
    const Case cases[] = {
        {10, "activate without an object", 0},
        {11, "load of a folder", 1},
        {12, "empty prefab", 1},
        {13, "no respawn point", 1},
        {14, "quit without a window", 1},
        {15, "pause of the music", 1},
        {16, "start of a running timer", 1},
        {22, "move refused by a static body", 1},
    };
    for (const Case& c : cases)
    {
        EventComponent* pEvent = EventById(c.id);
        ASSERT_NE(pEvent, nullptr) << c.what;
        const unsigned int before = pState->Points;
        pEvent->Activate();
        // Unsigned difference of the counts before and after the activation.
        EXPECT_EQ(pState->Points - before, c.pointsAdded) << c.what;
    }
    EXPECT_TRUE(log.Contains(L"Constraint Broken")) << "the static body refuses the move with its warning";
    // The refused move leaves the wall at (5, 0, 0).
    ExpectNear(run.Find(L"Wall")->GetTransform()->GetPosition(), 5, 0, 0);
    // Case 11 names a folder, and no reload is requested for it.
    EXPECT_FALSE(run.Scene().IsReloadRequested());
    // Undoes case 15's pause on the shared SoundManager instance.
    SoundManager::GetInstance()->ResumeAllSounds();
}

TEST(EventChains, CyclesRunEachActionOncePerActivation)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    // 31 and 32 chain to each other, moving PingA along x and PingB along y. Whichever end starts,
    // each move runs exactly once per activation.
    EventById(31)->Activate();
    ExpectNear(run.Find(L"PingA")->GetTransform()->GetPosition(), 1, 0, 0);
    ExpectNear(run.Find(L"PingB")->GetTransform()->GetPosition(), 0, 1, 0);
    EventById(32)->Activate();
    ExpectNear(run.Find(L"PingA")->GetTransform()->GetPosition(), 2, 0, 0);
    ExpectNear(run.Find(L"PingB")->GetTransform()->GetPosition(), 0, 2, 0);

    // 33 chains to itself. Two activations move Selfish twice, to z 2, not endlessly.
    EventById(33)->Activate();
    EventById(33)->Activate();
    ExpectNear(run.Find(L"Selfish")->GetTransform()->GetPosition(), 0, 0, 2);
    // The running flag is cleared once the activation returns.
    EXPECT_FALSE(EventById(33)->IsRunning());
}

TEST(EventActions, MoveAddsTheDistanceEveryTime)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    for (int i = 0; i < 3; ++i)
        EventById(30)->Activate();
    run.Frame();
    // Three adds of MoveDistance (0.5, 0, -1), as serialized at 763, land at (2.5, 2, 0), so the
    // Mover starts at (1, 2, 3). Local and world positions agree.
    ExpectNear(run.Find(L"Mover")->GetTransform()->GetPosition(), 2.5f, 2, 0);
    ExpectNear(run.Find(L"Mover")->GetTransform()->GetWorldPosition(), 2.5f, 2, 0);
}

TEST(EventActions, PointsAndLivesCountUnsignedAndWrap)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    EXPECT_EQ(pState->Lives, 3u);
    for (int i = 0; i < 3; ++i)
        EventById(900)->Activate();
    EXPECT_EQ(pState->Points, 3u);
    // Lives at the unsigned maximum plus one, from event 901, wrap to 0. Points at 635 wrap the
    // same way.
    pState->Lives = 4294967295u;
    EventById(901)->Activate();
    EXPECT_EQ(pState->Lives, 0u);
    pState->Points = 4294967295u;
    EventById(900)->Activate();
    EXPECT_EQ(pState->Points, 0u);
}

TEST(EventActions, AddWithoutGameStateChangesNothing)
{
    // A level without a GameState. The adds and the unset respawn point must change nothing and
    // must not crash.
    LevelRun run("tests/data/events/sources.json");
    run.Frame();
    ASSERT_EQ(GameState::GetCurrent(), nullptr);
    EventAddPoint point;
    EventAddLive life;
    point.Activate();
    life.Activate();
    EventSetRespawnPoint respawn;
    respawn.Activate();
}

// Switched off by its own event: neither the object nor its subtree update
// from the next frame on; another source switches it on again.
TEST(EventActions, ActivateSwitchesTheObjectOfTheTransform)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    GameObject* pLamp = run.Find(L"Lamp");
    ASSERT_NE(pLamp, nullptr);
    GameState* pState = GameState::GetCurrent();
    // 41 has Activate false and chains to 900, giving one point. 42 switches the lamp back on and
    // adds none.
    EventById(41)->Activate();
    EXPECT_FALSE(pLamp->IsActive());
    EXPECT_TRUE(pLamp->GetChildren()[0]->IsActive()) << "only the object's own flag changes";
    EXPECT_EQ(pState->Points, 1u);
    EventById(42)->Activate();
    EXPECT_TRUE(pLamp->IsActive());
    EXPECT_EQ(pState->Points, 1u);
}

TEST(EventActions, SpawnPrefabPlacesAnInstanceAtTheSpawnPointNextFrame)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    // Two activations give two points now, but their instances appear only after the next frame.
    EventById(51)->Activate();
    EventById(51)->Activate();
    EXPECT_EQ(run.Count(L"Marker"), 0) << "attached by the scene's next update";
    EXPECT_EQ(GameState::GetCurrent()->Points, 2u);
    run.Frame();
    ASSERT_EQ(run.Count(L"Marker"), 2);
    GameObject* pMarker = run.Find(L"Marker");
    // The instances are placed at the scene root, not under the spawn point.
    EXPECT_EQ(pMarker->GetParent(), nullptr);
    ExpectNear(pMarker->GetTransform()->GetWorldPosition(), 3, 4, 5);
    const XMFLOAT4& spawnRotation = run.Find(L"SpawnPoint")->GetTransform()->GetWorldRotation();
    const XMFLOAT4& rotation = pMarker->GetTransform()->GetRotation();
    // |dot| of two unit quaternions near 1 means the same rotation, whichever sign q or -q takes.
    EXPECT_NEAR(std::fabs(rotation.x * spawnRotation.x + rotation.y * spawnRotation.y + rotation.z * spawnRotation.z +
                          rotation.w * spawnRotation.w),
                1.0f, 1e-5f);
    // sqrt(0.5) is sin 45 degrees, the y part of a 90-degree turn about y.
    EXPECT_NEAR(std::fabs(rotation.y), std::sqrt(0.5f), 1e-5f) << "90 degrees about y";
    // Every instance has ids of its own: the child follows its own root.
    ExpectNear(pMarker->GetChildren().at(0)->GetTransform()->GetPosition(), 0, 1, 0);
}

TEST(EventActions, SetRespawnPointMovesTheSpawnersPoint)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    auto* pSpawner = run.Get<PlayerSpawnerComponent>(L"Spawner");
    ASSERT_NE(pSpawner, nullptr);
    // The spawner is the one the GameState refers to, and its point starts at Start.
    ASSERT_EQ(GameState::GetCurrent()->PlayerSpawner.Get(), pSpawner);
    EXPECT_EQ(pSpawner->RespawnPoint.Get(), run.Find(L"Start")->GetTransform());
    EventById(60)->Activate();
    EXPECT_EQ(pSpawner->RespawnPoint.Get(), run.Find(L"Checkpoint")->GetTransform());
    EXPECT_EQ(GameState::GetCurrent()->Points, 1u);
}

TEST(EventActions, PauseStopsTheSceneTimer)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    EventById(72)->Activate();
    // Pausing stops the scene timer, so three more frames add no elapsed time.
    EXPECT_TRUE(run.Timer().IsStopped());
    run.Frame(3);
    EXPECT_EQ(run.Timer().GetElapsed(), 0.0f);
    EXPECT_TRUE(GameState::GetCurrent()->IsPaused);
    EventById(72)->Activate();
    EXPECT_TRUE(run.Timer().IsStopped()) << "stopping a stopped timer changes nothing";
}

// The load is only requested; the chained unpause runs at once, the new
// level comes once more than 20 frames have passed since the last load.
TEST(EventActions, LoadSceneIsRequestedAndTheChainRunsInTheSameFrame)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    // Paused first, so the unpause chained from 70 to 71 has something to undo.
    EventById(72)->Activate();
    ASSERT_TRUE(run.Timer().IsStopped());
    EventById(70)->Activate();
    EXPECT_TRUE(run.Scene().IsReloadRequested());
    EXPECT_FALSE(run.Timer().IsStopped());
    // 19 frames on, the old level is still there; two more and it has been replaced.
    run.Frame(19);
    EXPECT_NE(run.Find(L"Loader"), nullptr);
    run.Frame(2);
    EXPECT_EQ(run.Find(L"Loader"), nullptr);
    EXPECT_NE(run.Find(L"Elsewhere"), nullptr);
    ASSERT_NE(GameState::GetCurrent(), nullptr);
    // The GameState now comes from the new level, with 7 lives.
    EXPECT_EQ(GameState::GetCurrent()->Lives, 7u);
}

TEST(EventActions, MembersAreWrittenInFileOrder)
{
    LevelRun run(ActionsLevel);
    run.Frame();
    const auto write = [](const std::string& key, int id)
    {
        rapidjson::Document document(rapidjson::kObjectType);
        // Null when no editor is registered for the key, and the lambda then gives an empty
        // string.
        std::unique_ptr<Editor> pEditor(EditorRegistry::CreateEditor(key, ReferenceType<BaseComponent>::GetById(id)));
        if (!pEditor)
            return std::string();
        pEditor->Serialize(document, document.GetAllocator());
        return JsonToString(document);
    };
    // id and editorOnly come first, then the type's members in file order: ChainEvent is written
    // before Activate and SceneName, and an unset reference is written as -1.
    EXPECT_EQ(
        write("EventSpawnPrefab", 51),
        R"({"EventSpawnPrefab":{"id":51,"editorOnly":false,"Prefab":"tests/data/events/prefabs/marker.json","SpawnPoint":50,"ChainEvent":900}})");
    EXPECT_EQ(
        write("EventActivate", 41),
        R"({"EventActivate":{"id":41,"editorOnly":false,"ActivateObject":40,"ChainEvent":900,"Activate":false}})");
    EXPECT_EQ(write("EventActivate", 10),
              R"({"EventActivate":{"id":10,"editorOnly":false,"ActivateObject":-1,"ChainEvent":900,"Activate":true}})");
    EXPECT_EQ(
        write("EventLoadScene", 70),
        R"({"EventLoadScene":{"id":70,"editorOnly":false,"ChainEvent":71,"SceneName":"tests/data/events/other.json"}})");
    EXPECT_EQ(write("EventMoveObject", 30),
              R"({"EventMoveObject":{"id":30,"editorOnly":false,"ChainEvent":-1,"MoveDistance":[0.5,0.0,-1.0]}})");
}

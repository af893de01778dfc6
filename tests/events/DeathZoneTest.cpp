#include "gameplay/components/GameState.h"
#include "gameplay/components/PlayerSpawnerComponent.h"
#include "tests/events/LevelRun.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace eventstest;

namespace
{
// Frames until pred holds; false after the limit.
template <typename Pred>
bool RunUntil(LevelRun& run, Pred pred, int limit = 600)
{
    for (int i = 0; i < limit; ++i)
    {
        if (pred())
            return true;
        run.Frame();
    }
    return pred();
}
}

// The spawner's player falls into two overlapping zones: each death costs
// one life and leaves one death prefab; the respawn comes after RespawnTime;
// the death after the last life turns into game over, fired once.
TEST(DeathZone, KillsRespawnsAndEndsInGameOver)
{
    LevelRun run("tests/data/events/deaths.json");
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    auto* pSpawner = run.Get<PlayerSpawnerComponent>(L"Spawner");
    ASSERT_NE(pSpawner, nullptr);

    run.Frame(2);
    ASSERT_EQ(run.Count(L"Faller"), 1);
    ASSERT_TRUE(pSpawner->SpawnedPlayer.IsValid());
    EXPECT_FLOAT_EQ(pSpawner->SpawnedPlayer->GetWorldPosition().y, 3.0f);

    ASSERT_TRUE(RunUntil(run, [&] { return pState->Lives == 0; }));
    EXPECT_TRUE(pSpawner->RespawnPending);
    EXPECT_EQ(run.Count(L"Remains"), 0) << "attached by the next update";
    run.Frame();
    EXPECT_EQ(run.Count(L"Faller"), 0);
    EXPECT_FALSE(pSpawner->SpawnedPlayer.IsValid());
    EXPECT_EQ(run.Count(L"Remains"), 1) << "two zones, one death";
    EXPECT_EQ(pState->Lives, 0u);

    // Respawned once more than RespawnTime of scene time has passed.
    int frames = 0;
    ASSERT_TRUE(RunUntil(run, [&] { return ++frames, !pSpawner->RespawnPending; }));
    EXPECT_GE(frames, 0.5 * 64);
    EXPECT_LE(frames, 0.5 * 64 + 2);
    run.Frame();
    EXPECT_EQ(run.Count(L"Faller"), 1);

    ASSERT_TRUE(RunUntil(run, [&] { return pState->Lives != 0; }));
    EXPECT_EQ(pState->Lives, 4294967295u);
    ASSERT_TRUE(RunUntil(run, [&] { return pState->Points > 0; }));
    const unsigned int points = pState->Points;
    run.Frame(120);
    EXPECT_EQ(pState->Points, points) << "game over fires once";
    EXPECT_EQ(run.Count(L"Faller"), 0);
    EXPECT_EQ(run.Count(L"Remains"), 2);

    // Lives given back (a continue): the player respawns, and the next game
    // over fires once again.
    pState->Lives = 0;
    run.Frame();
    EXPECT_FALSE(pSpawner->RespawnPending);
    ASSERT_TRUE(RunUntil(run, [&] { return pState->Points > points; }));
    run.Frame(120);
    EXPECT_EQ(pState->Points, points + 1);
    EXPECT_EQ(run.Count(L"Remains"), 3);

    // A tagged object without the marker, and a marked one of another tag,
    // passed through unharmed.
    EXPECT_EQ(run.Count(L"Innocent"), 1);
    EXPECT_EQ(run.Count(L"Stranger"), 1);
    EXPECT_LT(run.Find(L"Innocent")->GetTransform()->GetWorldPosition().y, -0.5f);
}

// Checked every frame, said once: again only after a point was set and lost.
TEST(PlayerSpawner, WarnsOnceWithoutARespawnPoint)
{
    LogCapture log;
    LevelRun run("tests/data/events/deaths.json");
    auto* pSpawner = run.Get<PlayerSpawnerComponent>(L"Spawner");
    TransformComponent* pPoint = pSpawner->RespawnPoint.Get();
    ASSERT_NE(pPoint, nullptr);
    pSpawner->RespawnPoint.Set(nullptr);
    const auto warnings = [&log]
    {
        int count = 0;
        for (const std::wstring& line : log.Lines())
            count += line == L"[WARNING] Can't spawn player, no spawnPoint set\n" ? 1 : 0;
        return count;
    };
    run.Frame(30);
    EXPECT_EQ(warnings(), 1);
    EXPECT_FALSE(pSpawner->HasSpawned);
    EXPECT_EQ(run.Count(L"Faller"), 0);
    pSpawner->RespawnPoint.Set(pPoint);
    run.Frame(2);
    EXPECT_TRUE(pSpawner->HasSpawned);
    pSpawner->RespawnPoint.Set(nullptr);
    run.Frame(30);
    EXPECT_EQ(warnings(), 2);
}

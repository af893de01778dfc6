#include "engine/graphics/TextComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/PlayerSpawnerComponent.h"
#include "gameplay/events/EventAddLive.h"
#include "tests/events/LevelRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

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

// More lives than a game holds would read as a count below zero: the first
// death would end the game and the HUD would show 0. Read, they are held to
// the most a game holds, with a warning naming the count; the HUD shows
// them, a death costs one and the player comes back. An extra life at the
// most adds none.
TEST(DeathZone, LivesAboveTheMostAGameHoldsAreClampedWhenRead)
{
    std::ifstream in("tests/data/events/deaths.json", std::ios::binary);
    const std::string deaths((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string lives = R"("Lives": 1,)";
    ASSERT_NE(deaths.find(lives), std::string::npos);
    const struct
    {
        const char* pRead;
        const wchar_t* pWarning; // null: none
    } cases[] = {
        {"4000000000", L"[WARNING] GameStateEditor> \"Lives\" 4000000000 is above the most a game holds, 99999: read "
                       L"as 99999\n"},
        {"100000", L"[WARNING] GameStateEditor> \"Lives\" 100000 is above the most a game holds, 99999: read as "
                   L"99999\n"},
        {"99999", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pRead);
        TempFolder folder;
        std::string level = deaths;
        level.replace(level.find(lives), lives.size(), std::string(R"("Lives": )") + c.pRead + ",");
        // The HUD's count, and an extra life to take.
        level.replace(level.find(R"("counter")"), 0,
                      R"("hud": {"name": "Hud", "Text": {"id": 40, "Text": "-"}, "TextLives": {"id": 41, "Text": 40}},
                         "life": {"name": "Life", "EventAddLive": {"id": 42}}, )");
        ASSERT_TRUE(folder.Write("deaths.json", level));
        LogCapture log;
        LevelRun run(folder.File("deaths.json"));
        GameState* pState = GameState::GetCurrent();
        ASSERT_NE(pState, nullptr);
        EXPECT_EQ(pState->Lives, GameState::MaxLives);
        std::vector<std::wstring> warnings;
        for (const std::wstring& line : log.Lines())
            if (line.find(L"\"Lives\"") != std::wstring::npos)
                warnings.push_back(line);
        EXPECT_EQ(warnings, c.pWarning ? std::vector<std::wstring>{c.pWarning} : std::vector<std::wstring>{});
        run.Get<EventAddLive>(L"Life")->Activate();
        EXPECT_EQ(pState->Lives, GameState::MaxLives) << "none past the most";

        auto* pSpawner = run.Get<PlayerSpawnerComponent>(L"Spawner");
        auto* pHud = run.Get<TextComponent>(L"Hud");
        run.Frame(2);
        EXPECT_EQ(pHud->GetText(), L"99999");
        ASSERT_TRUE(RunUntil(run, [&] { return pState->Lives != GameState::MaxLives; }));
        EXPECT_EQ(pState->Lives, GameState::MaxLives - 1);
        ASSERT_TRUE(RunUntil(run, [&] { return !pSpawner->RespawnPending; }));
        run.Frame();
        EXPECT_EQ(run.Count(L"Faller"), 1) << "the player came back";
        EXPECT_EQ(pState->Points, 0u) << "no game over";
        EXPECT_EQ(pHud->GetText(), L"99998");
    }
}

// Each shipped level loaded by the real game (window, renderer, physics),
// one after the other as level changes do, and played for a second with
// nobody at the keys: nothing logs an error or a warning, every object and
// material the file names exists, and the level draws its heads-up display.
#include "engine/core/InputManager.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/components/GameState.h"
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/levels/LevelProblems.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace gamescript;

namespace
{
std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }

struct Seen
{
    std::vector<std::wstring> problems;
    bool player = false;
    bool hud = false;
    unsigned int lives = 0;
};
}

TEST(ShippedLevels, LoadAndPlayWithoutErrorsOrWarnings)
{
    std::vector<std::string> levels;
    for (const auto& entry : std::filesystem::directory_iterator("Resources/Scenes"))
        if (entry.path().extension() == ".json")
            levels.push_back(entry.path().string());
    std::sort(levels.begin(), levels.end());
    ASSERT_GE(levels.size(), 3u);

    LogCapture log;
    std::map<std::string, Seen> seen;
    std::size_t current = 0;
    int loadedAt = -1, lastLoads = -1;
    const int framesPerLevel = 60;
    RegisterBootScript(levels[0],
                       [&](int frame)
                       {
                           g_Clock += 16667;
                           InputManager::SetEnabled(true);
                           FileScene* pScene = ActiveFileScene();
                           if (pScene->GetLoadCount() != lastLoads)
                           {
                               lastLoads = pScene->GetLoadCount();
                               if (pScene->GetScenePath() == levels[current])
                                   loadedAt = frame;
                           }
                           if (loadedAt < 0 || frame - loadedAt < framesPerLevel)
                               return;
                           Seen& level = seen[levels[current]];
                           level.problems = levels::Problems(log.Lines());
                           level.player = FindRoot(*pScene, L"Player") != nullptr;
                           level.hud = FindRoot(*pScene, L"Hud") != nullptr;
                           level.lives = GameState::GetCurrent() ? GameState::GetCurrent()->Lives : 0;
                           loadedAt = -1;
                           if (++current == levels.size())
                               PostQuitMessage(0);
                           else
                           {
                               // What the next level logs, from its unload on.
                               log.Clear();
                               pScene->RequestLoadScene(WidenBytes(levels[current]));
                           }
                       });
    const GameScene::TimerSourceOverride timer(&Clock, 1000000);
    MainGame* pGame = new MainGame(BootLevel);
    EXPECT_EQ(gamerun::RunScripted(*pGame, 2000), 0);
    ScriptComponent::Script = nullptr;
    delete pGame;

    ASSERT_EQ(current, levels.size()) << "every level loaded";
    for (const std::string& path : levels)
    {
        SCOPED_TRACE(path);
        const Seen& level = seen[path];
        EXPECT_TRUE(level.problems.empty()) << levels::Narrow(level.problems);
        EXPECT_TRUE(level.player) << "the spawner made the player";
        EXPECT_TRUE(level.hud);
        EXPECT_EQ(level.lives, 3u);
    }
}

// With the lives used up the level's game-over banner shows, its jingle
// plays once and, a moment later, the level starts again with its lives
// back. The player is dropped into the death zone four times (three lives,
// then the one too many).
TEST(ShippedLevels, LosingEveryLifeRestartsTheLevel)
{
    const std::string level = "Resources/Scenes/Startup.json";
    int firstLoad = -1, deaths = 0, gameOverAt = -1, restartedAt = -1, jingles = 0;
    bool awaitingPlayer = true;
    Channel heard; // the last playback of the jingle; a new one makes this one stale
    unsigned int livesAfterRestart = 0;
    RegisterBootScript(level,
                       [&](int frame)
                       {
                           g_Clock += 16667;
                           InputManager::SetEnabled(true);
                           FileScene* pScene = ActiveFileScene();
                           if (restartedAt >= 0)
                               PostQuitMessage(0);
                           // The path is the level's from the request on, before it loads.
                           if (pScene->GetScenePath() != level || !FindRoot(*pScene, L"GameState"))
                               return;
                           if (firstLoad < 0)
                               firstLoad = pScene->GetLoadCount();
                           if (pScene->GetLoadCount() != firstLoad)
                           {
                               restartedAt = frame;
                               livesAfterRestart = GameState::GetCurrent() ? GameState::GetCurrent()->Lives : 0;
                               return;
                           }
                           const GameObject* pOver = FindRoot(*pScene, L"GameOver");
                           if (pOver && pOver->IsActive() && gameOverAt < 0)
                               gameOverAt = frame;
                           bool playing = false, same = false;
                           if (const SoundComponent* pSound = pOver ? pOver->GetComponent<SoundComponent>() : nullptr)
                               if (pSound->GetChannel().IsPlaying(&playing) == SOUND_OK && playing &&
                                   (heard.IsPlaying(&same) != SOUND_OK || !same))
                               {
                                   ++jingles;
                                   heard = pSound->GetChannel();
                               }
                           // Each new player goes into the pit below the level.
                           const GameObject* pPlayer = FindRoot(*pScene, L"Player");
                           if (!pPlayer)
                               awaitingPlayer = true;
                           else if (awaitingPlayer)
                           {
                               awaitingPlayer = false;
                               ++deaths;
                               const_cast<GameObject*>(pPlayer)->GetTransform()->Translate(0.0f, -18.0f, 0.0f);
                           }
                       });
    const GameScene::TimerSourceOverride timer(&Clock, 1000000);
    MainGame* pGame = new MainGame(BootLevel);
    EXPECT_EQ(gamerun::RunScripted(*pGame, 3000), 0);
    ScriptComponent::Script = nullptr;
    delete pGame;

    EXPECT_EQ(deaths, 4) << "three lives and the one too many";
    EXPECT_GE(gameOverAt, 0) << "the game-over banner showed";
    EXPECT_EQ(jingles, 1) << "the game-over jingle played once";
    ASSERT_GE(restartedAt, 0) << "the level started again";
    EXPECT_GT(restartedAt - gameOverAt, 100) << "after the banner had been read";
    EXPECT_EQ(livesAfterRestart, 3u);
}

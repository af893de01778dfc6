// Each shipped level loaded by the real game (window, renderer, physics),
// one after the other as level changes do, and played for a second with
// nobody at the keys: nothing logs an error or a warning, every object and
// material the file names exists, and the level draws its heads-up display.
#include "tests/levels/LevelProblems.h"
#include "tests/support/GameScript.h"
#include "tests/support/LogCapture.h"

#include "engine/app/InputManager.h"
#include "game/main/MainGame.h"
#include "gameplay/components/GameState.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
    RegisterBootScript(levels[0], [&](int frame) {
        g_Clock += 16667;
        InputManager::SetEnabled(true);
        FileScene* pScene = ActiveFileScene();
        if (pScene->GetLoadCount() != lastLoads)
        {
            lastLoads = pScene->GetLoadCount();
            if (pScene->GetScenePath() == levels[current])
                loadedAt = frame;
        }
        if (frame > 2000)
            PostQuitMessage(0);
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
    GameScene::UseTimerSource(&Clock, 1000000);
    MainGame* pGame = new MainGame(BootLevel);
    EXPECT_EQ(pGame->Run(nullptr), 0);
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

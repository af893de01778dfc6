/*
 * Checks GameState against a scene file holding three of them, on roots named First, Second and
 * Third. It covers which one is current as states are attached and destroyed, how Lives is read,
 * that IsPaused follows the scene's game timer, and that a requested reload replaces the state
 * with a fresh one from the file. Each test registers the game's types before building its
 * SceneRun, and StateOf reaches a state through its root's name.
 */
#include "engine/core/GameTimer.h"
#include "gameplay/components/GameState.h"
#include "main/RegisterGameTypes.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <limits>

using namespace filescenetest;

namespace
{
const char* TwoStatesPath = "tests/data/player/two_game_states.json";

GameState* StateOf(const SceneRun& run, const wchar_t* name)
{
    // Returns null when no root has that name, so the callers' assertions report a missing object
    // instead of crashing.
    GameObject* pObject = run.Root(name);
    return pObject ? pObject->GetComponent<GameState>() : nullptr;
}
}

TEST(GameState, FirstAttachedIsCurrentUntilItIsDestroyed)
{
    RegisterGameTypes();
    LogCapture log;
    SceneRun run(TwoStatesPath);
    GameState* pFirst = StateOf(run, L"First");
    GameState* pSecond = StateOf(run, L"Second");
    GameState* pThird = StateOf(run, L"Third");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(GameState::GetCurrent(), pFirst);

    EXPECT_EQ(pFirst->Lives, 3u);
    EXPECT_FALSE(pFirst->PlayerSpawner.IsValid());
    EXPECT_EQ(pSecond->Lives, 0u) << "no \"Lives\": the default";
    EXPECT_EQ(pThird->Lives, 0u) << "a non-integer count is treated as absent";
    EXPECT_TRUE(log.Contains(L"Lives"));

    // A death at zero lives wraps to the largest count: "below zero".
    pSecond->Lives -= 1;
    EXPECT_EQ(pSecond->Lives, std::numeric_limits<std::uint32_t>::max());

    // Deleting a state that is not current leaves the current one; deleting the current one leaves
    // none, though Third is still alive.
    run.Scene().DeleteGameObject(run.Root(L"Second"));
    EXPECT_EQ(GameState::GetCurrent(), pFirst);
    run.Scene().DeleteGameObject(run.Root(L"First"));
    EXPECT_EQ(GameState::GetCurrent(), nullptr) << "the third never becomes current";
}

TEST(GameState, PausedExactlyWhileTheSceneTimerStandsStill)
{
    RegisterGameTypes();
    SceneRun run(TwoStatesPath);
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    run.Frame();
    EXPECT_FALSE(pState->IsPaused);

    // Stopping the timer shows on IsPaused after the next frame, and starting it clears the flag a
    // frame later.
    GameTimer* pTimer = run.Scene().GetSceneContext().pGameTime;
    pTimer->Stop();
    run.Frame();
    EXPECT_TRUE(pState->IsPaused);
    pTimer->Start();
    run.Frame();
    EXPECT_FALSE(pState->IsPaused);
}

TEST(GameState, ReloadResetsPointsAndLivesFromTheFile)
{
    RegisterGameTypes();
    SceneRun run(TwoStatesPath);
    GameState* pOld = GameState::GetCurrent();
    ASSERT_NE(pOld, nullptr);
    pOld->Points = 12;
    pOld->Lives = 1;

    ASSERT_TRUE(run.Scene().RequestLoadScene(L"tests/data/player/two_game_states.json"));
    run.Frame();
    // The reload may be done after one frame, so the old state is checked only while it still
    // waits; up to 40 more frames let it finish.
    if (run.Scene().IsReloadRequested())
    {
        EXPECT_EQ(GameState::GetCurrent(), pOld) << "the old state stays current while the reload waits";
    }
    for (int i = 0; i < 40 && run.Scene().IsReloadRequested(); ++i)
        run.Frame();
    ASSERT_FALSE(run.Scene().IsReloadRequested());

    GameState* pNew = GameState::GetCurrent();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew, StateOf(run, L"First"));
    EXPECT_EQ(pNew->Points, 0u);
    EXPECT_EQ(pNew->Lives, 3u);
}

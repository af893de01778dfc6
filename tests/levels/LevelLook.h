#pragma once
// What the level tests that look at the real game share: the player, a
// child by name, the frame read back after every effect, how many pixels
// two frames differ in, loading a level and running the game on a plan.
#include "engine/core/InputManager.h"
#include "engine/scene/GameObject.h"
#include "gameplay/components/GameState.h"
#include "main/MainGame.h"
#include "platform/strings/WideString.h"
#include "platform/window/WindowSystem.h"
#include "tests/levels/FrameJobs.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace levellook
{
inline GameObject* Player(const GameScene& scene)
{
    return const_cast<GameObject*>(gamescript::FindRoot(scene, L"Player"));
}

inline GameObject* ChildNamed(const GameObject* pObject, const std::wstring& name)
{
    for (GameObject* pChild : pObject ? pObject->GetChildren() : std::vector<GameObject*>{})
        if (pChild->GetName() == name)
            return pChild;
    return nullptr;
}

// Pixels whose colour differs by more than a trace (the channels' sum).
inline int DifferingPixels(const CapturedPicture& a, const CapturedPicture& b)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            int p[3], q[3];
            a.Rgb(x, y, p);
            b.Rgb(x, y, q);
            count += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    return count;
}

// Jobs that read the next frame that shot (a capture in the level's post
// chain) takes into a picture of the test's.
inline void Capture(FrameJobs& jobs, CapturedPicture& shot, CapturedPicture& into)
{
    jobs.Then([&shot] { shot.Want(); });
    jobs.Until("read the frame", 5, false,
               [&shot, &into]
               {
                   if (!shot.taken)
                       return false;
                   into = shot;
                   return true;
               });
}

// Jobs that load the level unless it is the one running, and wait until it
// has loaded and its player has come. A load only asked for leaves the old
// level's objects (and its path) a few frames longer.
inline void LoadLevel(FrameJobs& jobs, const std::string& level)
{
    auto loads = std::make_shared<int>(-1);
    jobs.Then(
        [level, loads]
        {
            FileScene* pScene = gamescript::ActiveFileScene();
            if (pScene->GetScenePath() == level)
                return;
            *loads = pScene->GetLoadCount();
            pScene->RequestLoadScene(WidenBytes(level));
        });
    jobs.Until("the level and its player", 400, true,
               [level, loads]
               {
                   const FileScene* pScene = gamescript::ActiveFileScene();
                   return pScene->GetLoadCount() != *loads && pScene->GetScenePath() == level && Player(*pScene) &&
                          GameState::GetCurrent();
               });
}

inline FrameJobs* g_pRunningJobs = nullptr;
inline std::int64_t RunningClock() { return g_pRunningJobs->clock; }

// Runs the game on the jobs' clock from the first level until the jobs are
// done (the last one quits) or one fails, within maxFrames. With a shot,
// every level's post chain ends in a capture into it.
inline void RunJobs(FrameJobs& jobs, const char* firstLevel, int maxFrames, CapturedPicture* pShot)
{
    g_pRunningJobs = &jobs;
    jobs.Then([] { PostQuitMessage(0); });
    gamescript::RegisterBootScript(firstLevel,
                                   [&jobs, pShot, loads = -1](int) mutable
                                   {
                                       InputManager::SetEnabled(true);
                                       FileScene* pScene = gamescript::ActiveFileScene();
                                       if (pShot && pScene->GetLoadCount() != loads)
                                       {
                                           loads = pScene->GetLoadCount();
                                           pScene->AddPostProcessingEffect(new FrameCapture(1 << 30, *pShot));
                                       }
                                       if (!jobs.Tick() && !jobs.failures.empty())
                                           PostQuitMessage(0);
                                   });
    const GameScene::TimerSourceOverride timer(&RunningClock, 1000000);
    MainGame* pGame = new MainGame(gamescript::BootLevel);
    EXPECT_EQ(gamerun::RunScripted(*pGame, maxFrames), 0);
    gamescript::ScriptComponent::Script = nullptr;
    delete pGame;
    g_pRunningJobs = nullptr;
    for (const std::string& failure : jobs.failures)
        ADD_FAILURE() << failure;
}
}

#pragma once
// What the level tests that look at the real game share: the player, a
// child by name, the frame read back after every effect, and how many
// pixels two frames differ in.
#include "engine/scene/GameObject.h"
#include "gameplay/components/GameState.h"
#include "platform/strings/WideString.h"
#include "tests/levels/FrameJobs.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/GameScript.h"

#include <cstdlib>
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
}

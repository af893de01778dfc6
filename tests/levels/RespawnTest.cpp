// Where the player comes back: the start and every checkpoint of each
// shipped level, read from the real game's spawner and checkpoint events,
// lie on the way's middle line, and the player comes back facing the way
// on (+z). Running straight ahead from there, and a little to either side,
// the level's solid ground (real physics rays, either colour) never leaves
// a gap longer than a jump: a point beside the way sent the player off the
// edge of the next narrow part.
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/events/EventSetRespawnPoint.h"
#include "tests/levels/LevelLook.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gamescript;
using namespace levellook;

namespace
{
FrameJobs g_Jobs;

const char* const kLevels[] = {"Resources/Scenes/Startup.json", "Resources/Scenes/Level2.json",
                               "Resources/Scenes/Level3.json"};
// How far ahead the way is followed, and the longest gap a running jump
// crosses (it carries 5 to 6 units).
constexpr float kAhead = 25.0f, kJump = 4.5f;

void CollectPoints(const GameObject* pObject, std::vector<const TransformComponent*>& points)
{
    for (BaseComponent* pComponent : pObject->GetComponents())
        if (const auto* pEvent = dynamic_cast<const EventSetRespawnPoint*>(pComponent);
            pEvent && pEvent->RespawnPoint.IsValid())
            points.push_back(pEvent->RespawnPoint.Get());
    for (const GameObject* pChild : pObject->GetChildren())
        CollectPoints(pChild, points);
}

// The longest stretch without solid ground under the line x from z on.
float LongestGap(const PhysxProxy& physics, float x, float y, float z)
{
    PhysQueryFilterData filter;
    filter.flags = PhysQueryFlag::Static | PhysQueryFlag::NoTriggers;
    float gap = 0.0f, longest = 0.0f;
    for (float along = 0.0f; along <= kAhead; along += 0.25f)
    {
        PhysRaycastBuffer hit;
        const bool ground = physics.Raycast(PhysVec3{x, y + 1.0f, z + along}, PhysVec3{0.0f, -1.0f, 0.0f}, 6.0f, hit,
                                            PhysHitFlag::Default, filter) &&
                            hit.hasBlock;
        gap = ground ? 0.0f : gap + 0.25f;
        longest = std::max(longest, gap);
    }
    return longest;
}

struct Reading
{
    std::string what;
    float x = 0.0f, gap = 0.0f;
};

void Plan(const std::string& level, std::vector<Reading>& readings, std::vector<float>& facings)
{
    LoadLevel(g_Jobs, level);
    g_Jobs.Wait(5, true);
    g_Jobs.Then(
        [level, &readings, &facings]
        {
            const FileScene* pScene = ActiveFileScene();
            std::vector<const TransformComponent*> points;
            const GameState* pState = GameState::GetCurrent();
            if (pState->PlayerSpawner.IsValid() && pState->PlayerSpawner->RespawnPoint.IsValid())
                points.push_back(pState->PlayerSpawner->RespawnPoint.Get());
            for (const GameObject* pRoot : pScene->GetRoots())
                CollectPoints(pRoot, points);
            const PhysxProxy* pPhysics = pScene->GetPhysxProxy();
            for (std::size_t i = 0; i < points.size() && pPhysics; ++i)
            {
                const XMFLOAT3& at = points[i]->GetWorldPosition();
                Reading reading{level + (i == 0 ? ": the start" : ": checkpoint " + std::to_string(i)), at.x, 0.0f};
                for (float side : {-1.0f, 0.0f, 1.0f})
                    reading.gap = std::max(reading.gap, LongestGap(*pPhysics, at.x + side, at.y, at.z));
                readings.push_back(reading);
            }
            // The figure faces where it is turned to run; it comes in unturned.
            if (const GameObject* pFigure = ChildNamed(Player(*pScene), L"PlayerFigure"))
                facings.push_back(pFigure->GetTransform()->GetForward().z);
        });
}
}

TEST(ShippedLevels, ThePlayerComesBackOnTheWayFacingOn)
{
    std::vector<Reading> readings;
    std::vector<float> facings;
    for (const char* level : kLevels)
        Plan(level, readings, facings);
    RunJobs(g_Jobs, kLevels[0], 2000, nullptr);
    EXPECT_EQ(readings.size(), 2 * std::size(kLevels)) << "each level's start and checkpoint";
    for (const Reading& reading : readings)
    {
        std::printf("%-50s x %5.2f, longest gap ahead %4.2f\n", reading.what.c_str(), reading.x, reading.gap);
        EXPECT_NEAR(reading.x, 0.0f, 0.01f) << reading.what << ": on the way's middle line";
        EXPECT_LE(reading.gap, kJump) << reading.what << ": straight ahead stays over ground";
    }
    EXPECT_EQ(facings.size(), std::size(kLevels));
    for (float facing : facings)
        EXPECT_GT(facing, 0.99f) << "the player comes in facing the way on";
}

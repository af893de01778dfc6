// The camera never hides the player: at each spot of the shipped levels
// where something stands between the camera and the player (a wall of the
// other colour just passed, a wall of the player's colour just behind it, a
// tree crown, a checkpoint flag, a laser post and its beam, the goal arch
// and its orb), the real game with the player put there and the camera rig
// left to follow it. The frame is read back with the player's figure and
// again without it: the pixels that differ are the player's. Seen through
// what stands in the way they are most of what the player shows in the
// open (at least 35 % of its box on the screen, against 40 to 50 % in the
// open); hidden, the walls and the crown leave none, the flag, the post
// and the arch a quarter at most.
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/GameState.h"
#include "tests/levels/LevelLook.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/GameScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gamescript;
using namespace levellook;

namespace
{
FrameJobs g_Jobs;
CapturedPicture g_Shot;

struct Spot
{
    const char* what;
    const char* level;
    XMFLOAT3 at; // where the player is put
    bool red;
    const wchar_t* inTheWay;        // a root whose models stand between
    const wchar_t* mover = nullptr; // a root that moves it
};

const char* const kMeadow = "Resources/Scenes/Startup.json";
const char* const kNightLab = "Resources/Scenes/Level2.json";

const Spot kSpots[] = {
    {"on the red bridge, the blue wall passed", kMeadow, {0.0f, 1.6f, 33.0f}, true, L"BlueWall"},
    {"blue again just past the blue wall", kMeadow, {0.0f, 1.6f, 30.3f}, false, L"BlueWall"},
    {"a tree crown behind the player", kMeadow, {-7.0f, 1.6f, 0.0f}, false, L"Tree1Crown"},
    {"the checkpoint flag behind the player", kMeadow, {2.5f, 1.6f, 19.0f}, false, L"Checkpoint"},
    {"a laser post behind the player", kMeadow, {-3.9f, 1.6f, 27.8f}, false, L"GatePost"},
    {"the goal arch and its orb behind the player", kMeadow, {0.0f, 6.6f, 69.6f}, false, L"Goal"},
    {"the laser beam behind the player", kNightLab, {0.0f, 1.6f, 20.0f}, false, L"LaserGate", L"GateRail"},
};

bool AnyModelInTheWay(const GameObject* pObject)
{
    if (!pObject)
        return false;
    for (BaseComponent* pComponent : pObject->GetComponents())
        if (const auto* pModel = dynamic_cast<const ModelComponent*>(pComponent); pModel && pModel->IsInTheWay())
            return true;
    for (const GameObject* pChild : pObject->GetChildren())
        if (AnyModelInTheWay(pChild))
            return true;
    return false;
}

// Any root of that name with a model in the way (a level has two posts).
bool InTheWay(const GameScene& scene, const std::wstring& name)
{
    for (const GameObject* pRoot : scene.GetRoots())
        if (pRoot->GetName() == name && AnyModelInTheWay(pRoot))
            return true;
    return false;
}

// The screen area of the camera's subject box: where the player is drawn.
float SubjectArea(const CameraComponent& camera)
{
    const XMFLOAT3& c = camera.GetSubjectCentre();
    const XMFLOAT3& e = camera.GetSubjectExtents();
    const XMMATRIX viewProjection = XMLoadFloat4x4(&camera.GetViewProjection());
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const XMFLOAT3 p{c.x + ((corner & 1) ? e.x : -e.x), c.y + ((corner & 2) ? e.y : -e.y),
                         c.z + ((corner & 4) ? e.z : -e.z)};
        XMFLOAT3 ndc;
        XMStoreFloat3(&ndc, XMVector3TransformCoord(XMLoadFloat3(&p), viewProjection));
        const float x = (ndc.x + 1.0f) * 0.5f * static_cast<float>(g_Shot.width);
        const float y = (1.0f - ndc.y) * 0.5f * static_cast<float>(g_Shot.height);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, static_cast<float>(g_Shot.width)), y1 = std::min(y1, static_cast<float>(g_Shot.height));
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0f;
}

struct Reading
{
    std::string what;
    bool inTheWay = false;
    int playerPixels = 0;
    float boxArea = 0.0f;
};

void Plan(const Spot& spot, std::vector<Reading>& readings)
{
    static CapturedPicture with, without;
    LoadLevel(g_Jobs, spot.level);
    g_Jobs.Wait(10, true);
    // Put there and held there, the colour kept, while the camera follows.
    g_Jobs.Until("the camera follows", 400, true,
                 [&spot, n = 0]() mutable
                 {
                     FileScene* pScene = ActiveFileScene();
                     GameObject* pPlayer = Player(*pScene);
                     if (!pPlayer || !GameState::GetCurrent())
                         return false;
                     GameState::GetCurrent()->IsRed = spot.red;
                     if (n < 60)
                         pPlayer->GetTransform()->Translate(spot.at.x, spot.at.y, spot.at.z);
                     // A moving part is waited for until it comes in the way,
                     // and stopped there: the clock's last steps reach the
                     // game a frame or two late.
                     if (++n <= 75 || !InTheWay(*pScene, spot.inTheWay))
                         return false;
                     if (spot.mover)
                         for (GameObject* pRoot : pScene->GetRoots())
                             if (pRoot->GetName() == spot.mover)
                                 pRoot->SetActive(false);
                     return true;
                 });
    // The clock's last step reaches the game in the frame after it: still
    // frames from here on.
    g_Jobs.Wait(3, false);
    Capture(g_Jobs, g_Shot, with);
    g_Jobs.Then(
        []
        {
            if (GameObject* pFigure = ChildNamed(Player(*ActiveFileScene()), L"PlayerFigure"))
                pFigure->SetActive(false);
            else
                g_Jobs.Fail("the player has no figure");
        });
    Capture(g_Jobs, g_Shot, without);
    g_Jobs.Then(
        [&spot, &readings]
        {
            const FileScene* pScene = ActiveFileScene();
            if (GameObject* pFigure = ChildNamed(Player(*pScene), L"PlayerFigure"))
                pFigure->SetActive(true);
            Reading reading;
            reading.what = spot.what;
            reading.inTheWay = InTheWay(*pScene, spot.inTheWay);
            reading.playerPixels = DifferingPixels(with, without);
            if (const CameraComponent* pCamera = pScene->GetSceneContext().pCamera)
                reading.boxArea = SubjectArea(*pCamera);
            readings.push_back(reading);
        });
}
}

TEST(ShippedLevels, NothingBetweenTheCameraAndThePlayerHidesThePlayer)
{
    std::vector<Reading> readings;
    for (const Spot& spot : kSpots)
        Plan(spot, readings);
    RunJobs(g_Jobs, kMeadow, 4000, &g_Shot);
    EXPECT_EQ(readings.size(), std::size(kSpots)) << "every spot was read";
    for (const Reading& reading : readings)
    {
        SCOPED_TRACE(reading.what);
        std::printf("%-50s player pixels %6d of a box of %6.0f\n", reading.what.c_str(), reading.playerPixels,
                    reading.boxArea);
        EXPECT_TRUE(reading.inTheWay) << "something stands between the camera and the player there";
        EXPECT_GT(reading.boxArea, 2000.0f) << "the player is in view";
        EXPECT_GE(static_cast<float>(reading.playerPixels), 0.35f * reading.boxArea) << "the player is seen";
    }
}

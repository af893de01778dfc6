// The player on a course read from a scene file: real Bullet steps, the real
// capsule controller, keys through the input layer, 16 ms frames.
#include "engine/core/GameTimer.h"
#include "engine/physics/ControllerComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/ProjectGroundComponent.h"
#include "gameplay/components/SpringArmComponent.h"
#include "platform/input/VirtualKeys.h"
#include "tests/player/PlayerTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace playertest;

namespace
{
const char* CoursePath = "tests/data/player/course.json";
// Capsule of radius 0.5 and height 1 standing on a top face: its centre.
constexpr float StandingHeight = 1.0f;

struct Course
{
    LevelRun run{CoursePath};
    GameObject* pPlayer = run.Root(L"Player");
    CharacterComponent* pCharacter = run.Find<CharacterComponent>(L"Player");
    GameState* pState = GameState::GetCurrent();

    float X() const { return pPlayer->GetTransform()->GetWorldPosition().x; }
    float Y() const { return pPlayer->GetTransform()->GetWorldPosition().y; }

    // Up to 6 s: a whole jump lasts 3.
    bool Settle()
    {
        return run.FrameUntil([this] { return pCharacter->IsGrounded && pCharacter->VerticalVelocity == 0.0f; }, 400);
    }

    // Puts the player somewhere and lets it fall until it stands.
    bool DropAt(float x, float y, float z)
    {
        pPlayer->GetTransform()->Translate(x, y, z);
        pCharacter->VerticalVelocity = 0.0f;
        run.Frame();
        return run.FrameUntil([this] { return pCharacter->IsGrounded; }, 300);
    }

    void Tap(int key)
    {
        Key(key, true);
        run.Frame();
        Key(key, false);
        run.Frame();
    }
};
}

TEST(PlayerCourse, RunsWithTheKeyFacesTheMotionAndBrakesWithoutReversing)
{
    Course course;
    ASSERT_NE(course.pCharacter, nullptr);
    ASSERT_NE(course.pState, nullptr);
    ASSERT_TRUE(course.pCharacter->Controller.IsValid());
    ASSERT_TRUE(course.Settle());
    EXPECT_NEAR(course.Y(), StandingHeight, 0.1f);

    const float startX = course.X();
    Key('D', true);
    course.run.Frame(60);
    EXPECT_NEAR(course.pCharacter->Velocity.x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(course.pCharacter->Velocity.y, 0.0f);
    EXPECT_GT(course.X() - startX, 4.0f) << "about a second at up to 5 units/s";
    EXPECT_TRUE(course.pCharacter->MoveState & CharacterComponent::MoveRunning);
    const XMFLOAT4 facing = course.pPlayer->GetChildren().at(0)->GetTransform()->GetRotation();
    EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
    EXPECT_NEAR(facing.w, 1.0f, 1e-5f);

    // 25 units/s² of braking: standing after 0.2 s (13 frames of 16 ms),
    // never moving back.
    Key('D', false);
    float lastX = course.X();
    int frames = 0;
    while (course.pCharacter->Velocity.x > 0.0f && frames < 100)
    {
        course.run.Frame();
        ++frames;
        EXPECT_GE(course.pCharacter->Velocity.x, 0.0f);
        EXPECT_GE(course.X(), lastX - 1e-4f);
        lastX = course.X();
    }
    EXPECT_EQ(frames, 13);
    EXPECT_FALSE(course.pCharacter->MoveState & CharacterComponent::MoveRunning);

    // Forward (+z) turns the children -90 degrees about +Y.
    Key('W', true);
    course.run.Frame(2);
    Key('W', false);
    const XMFLOAT4 turned = course.pPlayer->GetChildren().at(0)->GetTransform()->GetRotation();
    EXPECT_NEAR(turned.y, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(turned.w, std::sqrt(0.5f), 1e-4f);
}

TEST(PlayerCourse, JumpsLandsAndJumpsAgainWhileTheKeyIsHeld)
{
    Course course;
    ASSERT_TRUE(course.Settle());
    const float ground = course.Y();

    Key(VK_SPACE, true);
    // The jump starts in the update the press is first seen in.
    course.run.Frame();
    EXPECT_GT(course.pCharacter->VerticalVelocity, 0.0f);
    EXPECT_TRUE(course.pCharacter->MoveState & CharacterComponent::MoveJumping);

    float top = ground;
    int takeoffs = 1;
    bool airborne = true;
    for (int i = 0; i < 400 && takeoffs < 2; ++i)
    {
        course.run.Frame();
        top = std::max(top, course.Y());
        if (airborne && course.pCharacter->IsGrounded)
            airborne = false;
        else if (!airborne && !course.pCharacter->IsGrounded && course.pCharacter->VerticalVelocity > 0.0f)
        {
            airborne = true;
            ++takeoffs;
        }
    }
    // 15 units/s against 10 units/s² climbs about 11 units.
    EXPECT_NEAR(top - ground, 11.25f, 0.6f);
    EXPECT_EQ(takeoffs, 2) << "a held key jumps again on the first grounded frame";

    Key(VK_SPACE, false);
    ASSERT_TRUE(course.Settle());
    EXPECT_NEAR(course.Y(), ground, 0.05f);
    EXPECT_FALSE(course.pCharacter->MoveState & CharacterComponent::MoveJumping);
}

// A run-up and a running jump from a tap of Space shorter than a frame, at
// 10 to 140 frames a second: the same run-up, the same height (15 units/s
// against 10 units/s²: 11.25) and the same flight (3 s at 5 units/s: 15
// units). Each frame's move taken at the speed its end has climbs v x dt / 2
// higher: 0.75 units at 10 fps.
TEST(PlayerCourse, JumpsAsHighAndAsFarAtEveryFrameRate)
{
    for (int milliseconds : {100, 50, 33, 16, 7})
    {
        SCOPED_TRACE(std::to_string(milliseconds) + " ms a frame");
        Course course;
        ASSERT_TRUE(course.Settle());
        const float ground = course.Y();
        const float rest = course.pPlayer->GetTransform()->GetWorldPosition().z;
        Key('W', true);
        const int runUp = 1000 / milliseconds;
        course.run.Frame(runUp, milliseconds);
        EXPECT_NEAR(course.pCharacter->Velocity.y, 5.0f, 1e-4f);
        const float takeoff = course.pPlayer->GetTransform()->GetWorldPosition().z;
        // 0.1 s of speeding up to 5 units/s, then at it, shown one frame late
        // (the transform reads the capsule back before the character moves).
        const float shown = static_cast<float>((runUp - 1) * milliseconds) / 1000.0f;
        EXPECT_NEAR(takeoff - rest, 5.0f * shown - 0.25f, 0.01f) << "the run-up";
        Key(VK_SPACE, true);
        Key(VK_SPACE, false);
        // IsGrounded tells of the move before the frame's own: the flight
        // ends in the frame that finds the ground again.
        float top = ground;
        int frames = 0;
        bool flew = false;
        while (frames < 10000 / milliseconds)
        {
            course.run.Frame(1, milliseconds);
            top = std::max(top, course.Y());
            flew = flew || !course.pCharacter->IsGrounded;
            if (flew && course.pCharacter->IsGrounded)
                break;
            ++frames;
        }
        Key('W', false);
        ASSERT_TRUE(flew) << "the tap jumped";
        const float flight = static_cast<float>(frames * milliseconds) / 1000.0f;
        EXPECT_NEAR(top - ground, 11.25f, 0.05f);
        EXPECT_NEAR(flight, 3.0f, 0.001f * milliseconds + 0.02f);
        EXPECT_NEAR(course.pPlayer->GetTransform()->GetWorldPosition().z - takeoff, 15.0f,
                    0.005f * milliseconds + 0.1f);
    }
}

TEST(PlayerCourse, TheColourDecidesWhichPlatformIsSolid)
{
    Course course;
    ASSERT_TRUE(course.Settle());
    ASSERT_FALSE(course.pState->IsRed);
    auto* pMarker = course.run.Root(L"Marker");
    ASSERT_NE(pMarker, nullptr);

    // Blue ignores the red group: through the red platform to the floor,
    // and onto the blue one.
    ASSERT_TRUE(course.DropAt(30.0f, 6.0f, 0.0f));
    EXPECT_NEAR(course.Y(), StandingHeight, 0.1f);
    ASSERT_TRUE(course.DropAt(-30.0f, 6.0f, 0.0f));
    EXPECT_NEAR(course.Y(), 3.0f + StandingHeight, 0.1f);
    course.run.Frame(2);
    EXPECT_NEAR(pMarker->GetTransform()->GetWorldPosition().y, 3.0f, 1e-3f) << "the marker sits on the solid platform";

    course.Tap('E');
    ASSERT_TRUE(course.pState->IsRed);
    course.run.Frame();
    EXPECT_EQ(course.pCharacter->Controller->GetIgnoreGroups(), 4u);
    // Red now: the blue platform lets the player (and the marker) through.
    ASSERT_TRUE(course.run.FrameUntil([&] { return course.pCharacter->IsGrounded && course.Y() < 1.5f; }, 300));
    EXPECT_NEAR(course.Y(), StandingHeight, 0.1f);
    course.run.Frame(2);
    EXPECT_NEAR(pMarker->GetTransform()->GetWorldPosition().y, 0.0f, 1e-3f);
    ASSERT_TRUE(course.DropAt(30.0f, 6.0f, 0.0f));
    EXPECT_NEAR(course.Y(), 3.0f + StandingHeight, 0.1f);

    course.Tap('E');
    EXPECT_FALSE(course.pState->IsRed) << "one toggle per press";
}

TEST(PlayerCourse, NothingMovesOrSwitchesWhileTheTimerStandsStill)
{
    Course course;
    ASSERT_TRUE(course.Settle());
    const float x = course.X();
    course.run.Scene().GetSceneContext().pGameTime->Stop();
    Key('D', true);
    course.run.Frame(5);
    course.Tap('E');
    EXPECT_TRUE(course.pState->IsPaused);
    EXPECT_FLOAT_EQ(course.X(), x);
    EXPECT_FALSE(course.pState->IsRed);
    course.run.Scene().GetSceneContext().pGameTime->Start();
    course.run.Frame(10);
    EXPECT_GT(course.X(), x);
}

TEST(PlayerCourse, NonPositiveTimeConstantsNeitherDivideNorReachThePhysics)
{
    Course course;
    ASSERT_TRUE(course.Settle());
    course.pCharacter->SpeedUpTime = 0.0f;
    course.pCharacter->SlowDownTime = -1.0f;
    Key('D', true);
    course.run.Frame(2);
    EXPECT_FLOAT_EQ(course.pCharacter->Velocity.x, 5.0f) << "at full speed at once";
    Key('D', false);
    course.run.Frame();
    EXPECT_FLOAT_EQ(course.pCharacter->Velocity.x, 0.0f) << "stopped at once";
    EXPECT_TRUE(std::isfinite(course.X()));
    EXPECT_TRUE(std::isfinite(course.Y()));
}

TEST(PlayerCourse, TheCameraRigFollowsThePlayer)
{
    Course course;
    GameObject* pRig = course.run.Root(L"Rig");
    ASSERT_NE(pRig, nullptr);
    ASSERT_TRUE(course.Settle());
    Key('D', true);
    course.run.Frame(120);
    Key('D', false);
    course.run.Frame(120);
    const XMFLOAT3 rig = pRig->GetTransform()->GetWorldPosition();
    EXPECT_GT(course.X(), 8.0f);
    EXPECT_NEAR(rig.x, course.X(), 0.2f) << "closing 8 per cent of the gap per frame";
    EXPECT_NEAR(rig.y, course.Y(), 0.2f);

    GameObject* pPivot = pRig->GetChildren().at(0);
    GameObject* pCamera = pPivot->GetChildren().at(0);
    EXPECT_FLOAT_EQ(pCamera->GetTransform()->GetPosition().z, -10.0f) << "nothing behind the pivot";
    // The pivot looks down 30 degrees, so the camera sits above and behind.
    const XMFLOAT3 eye = pCamera->GetTransform()->GetWorldPosition();
    EXPECT_NEAR(eye.y - rig.y, 5.0f, 0.05f);
    EXPECT_NEAR(eye.z - rig.z, -10.0f * std::cos(XM_PI / 6.0f), 0.05f);
}

TEST(PlayerCourse, DiagonalsAreCappedAndTheAirHalvesTheControl)
{
    Course course;
    ASSERT_TRUE(course.Settle());
    Key('W', true);
    Key('D', true);
    // The keys count from the update their press is first seen in.
    course.run.Frame();
    // One 16 ms frame from rest on the ground: 50 units/s² along (0.7071, 0.7071).
    EXPECT_NEAR(course.pCharacter->Velocity.x, 0.8f * std::sqrt(0.5f), 1e-5f);
    course.run.Frame(30);
    EXPECT_NEAR(course.pCharacter->Velocity.x, 5.0f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(course.pCharacter->Velocity.y, 5.0f * std::sqrt(0.5f), 1e-4f);
    Key('W', false);
    Key('D', false);
    ASSERT_TRUE(course.run.FrameUntil([&] { return course.pCharacter->Velocity.x == 0.0f; }, 60));

    // Airborne, the same frame of input gives half the speed.
    course.pCharacter->PendingImpulse += 10.0f;
    course.run.Frame();
    EXPECT_FLOAT_EQ(course.pCharacter->VerticalVelocity, 10.0f - 10.0f * 0.016f)
        << "gravity works from the frame the impulse lifts the character off";
    EXPECT_TRUE(course.pCharacter->MoveState & CharacterComponent::MoveJumping);
    course.run.Frame();
    ASSERT_FALSE(course.pCharacter->IsGrounded);
    Key('D', true);
    course.run.Frame();
    ASSERT_FALSE(course.pCharacter->IsGrounded);
    EXPECT_NEAR(course.pCharacter->Velocity.x, 0.4f, 1e-5f);
    Key('D', false);
}

TEST(PlayerCourse, AJumpInTheFrameOfAnImpulseReplacesIt)
{
    Course course;
    ASSERT_TRUE(course.Settle());
    // The jump starts in the update the press is first seen in.
    Key(VK_SPACE, true);
    course.pCharacter->PendingImpulse += 10.0f;
    course.run.Frame();
    EXPECT_FLOAT_EQ(course.pCharacter->VerticalVelocity, 15.0f - 10.0f * 0.016f);
    Key(VK_SPACE, false);
}

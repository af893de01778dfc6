// The camera rig, the mouse capture and the listener read from a scene
// file, with real static geometry for the arm's ray and the mouse moved
// through the input layer.
#include "engine/core/AppSettings.h"
#include "engine/core/InputManager.h"
#include "engine/sound/SoundManager.h"
#include "gameplay/components/AudioListenerComponent.h"
#include "gameplay/components/CameraRotationComponent.h"
#include "gameplay/components/CaptureMouseComponent.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/SpringArmComponent.h"
#include "platform/audio/SoundSystem.h"
#include "platform/window/WindowSystem.h"
#include "tests/player/PlayerTestSupport.h"

#include <gtest/gtest.h>

using namespace playertest;

namespace
{
const char* RigPath = "tests/data/player/rig.json";

// The cursor's display count, left as it was.
int CursorCount()
{
    const int count = ShowCursor(true) - 1;
    ShowCursor(false);
    return count;
}

// Shows or hides until the display count is the one given.
void SetCursorCount(int count)
{
    while (CursorCount() < count)
        ShowCursor(true);
    while (CursorCount() > count)
        ShowCursor(false);
}

// Cursor and the input manager's stored position both at the centre, so the
// first update measures no movement.
void CentreCursor()
{
    InputSetCursorPos(AppSettings::Width / 2, AppSettings::Height / 2);
    InputManager::SetMousePosition(XMINT2(AppSettings::Width / 2, AppSettings::Height / 2));
}
}

TEST(CameraRig, TheArmStopsAtTheWallButNeverInsideMinDistance)
{
    CentreCursor();
    LevelRun run(RigPath);
    GameObject* pPivot = run.Root(L"Pivot");
    ASSERT_NE(pPivot, nullptr);
    auto* pArm = pPivot->GetComponent<SpringArmComponent>();
    ASSERT_NE(pArm, nullptr);
    ASSERT_TRUE(pArm->Camera.IsValid());
    const TransformComponent* pCamera = pArm->Camera.Get();

    run.Frame(2);
    EXPECT_NEAR(pCamera->GetPosition().z, -7.0f, 1e-3f) << "the wall's face is 7 behind the pivot";
    pArm->MinDistance = 8.0f;
    run.Frame();
    EXPECT_FLOAT_EQ(pCamera->GetPosition().z, -8.0f) << "beyond the wall rather than too close";
    pArm->MinDistance = 5.0f;
    pArm->Distance = 6.0f;
    run.Frame();
    EXPECT_FLOAT_EQ(pCamera->GetPosition().z, -6.0f) << "no wall within reach";
}

// Behind the pivot: a trigger, then a red wall, then a blue one. The ray
// passes the trigger always and the wall of the colour the player walks
// through, and stops at the first wall the player would bump into.
TEST(CameraRig, TheArmPassesWhatThePlayerPassesThrough)
{
    LevelRun run("tests/data/player/arm.json");
    auto* pArm = run.Find<SpringArmComponent>(L"Pivot");
    ASSERT_NE(pArm, nullptr);
    ASSERT_TRUE(pArm->Camera.IsValid());
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    ASSERT_TRUE(run.FrameUntil([&] { return run.Root(L"Player") != nullptr; }, 10)) << "the player is spawned";

    struct Case
    {
        const char* name;
        bool red;
        float z;
    };
    const Case cases[] = {
        {"blue: through the trigger and the red wall, at the blue wall's face", false, -6.5f},
        {"red: through the trigger, at the red wall's face", true, -3.5f},
        {"blue again", false, -6.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pState->IsRed = c.red;
        run.Frame(2);
        EXPECT_NEAR(pArm->Camera->GetPosition().z, c.z, 1e-3f);
    }
}

TEST(CameraRig, MouseTurnsThePivotWithinItsLimits)
{
    CentreCursor();
    LevelRun run(RigPath);
    auto* pRotation = run.Find<CameraRotationComponent>(L"Pivot");
    ASSERT_NE(pRotation, nullptr);
    run.Frame(2);
    EXPECT_FLOAT_EQ(pRotation->VRotation, 0.0f);
    EXPECT_FLOAT_EQ(pRotation->HRotation, 0.0f);

    // Down and right by (50, 10) pixels in one frame: the angles of a frame
    // at 60 fps, whatever this frame's time: 50 x 10 / 60 degrees of pitch
    // (mouse down raises it), 10 x 10 / 60 of yaw.
    InputSetCursorPos(AppSettings::Width / 2 + 10, AppSettings::Height / 2 + 50);
    run.Frame();
    EXPECT_NEAR(pRotation->VRotation, 500.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(pRotation->HRotation, 100.0f / 60.0f, 1e-4f);
    // The capture put the cursor back: no movement in the next frame.
    run.Frame();
    EXPECT_NEAR(pRotation->VRotation, 500.0f / 60.0f, 1e-4f);

    for (int i = 0; i < 20; ++i)
    {
        InputSetCursorPos(AppSettings::Width / 2 + 400, AppSettings::Height / 2 - 400);
        run.Frame();
    }
    EXPECT_FLOAT_EQ(pRotation->HRotation, 30.0f);
    EXPECT_FLOAT_EQ(pRotation->VRotation, 0.0f);
    const XMFLOAT4 rotation = run.Root(L"Pivot")->GetTransform()->GetRotation();
    XMFLOAT4 expected;
    XMStoreFloat4(&expected, XMQuaternionRotationRollPitchYaw(0.0f, XMConvertToRadians(30.0f), 0.0f));
    EXPECT_NEAR(rotation.y, expected.y, 1e-5f);
    EXPECT_NEAR(rotation.w, expected.w, 1e-5f);
}

TEST(CameraRig, CaptureHidesTheCursorOnceAndTheLevelGivesItBack)
{
    CentreCursor();
    const int before = CursorCount();
    SetCursorCount(0);
    {
        LevelRun run(RigPath);
        auto* pCapture = run.Find<CaptureMouseComponent>(L"Capture");
        ASSERT_NE(pCapture, nullptr);
        EXPECT_FALSE(pCapture->HasCaptured);
        run.Frame();
        EXPECT_TRUE(pCapture->HasCaptured);
        EXPECT_EQ(CursorCount(), -1);
        run.Frame(3);
        EXPECT_EQ(CursorCount(), -1) << "captured once";
        EXPECT_EQ(InputManager().GetMousePosition().x, AppSettings::Width / 2);

        // The listener is listener 0 at the object's place, whatever its id.
        auto* pEar = run.Find<AudioListenerComponent>(L"Ear");
        ASSERT_NE(pEar, nullptr);
        EXPECT_EQ(pEar->ListenerID, 1);
        if (SoundSystem* pSystem = SoundManager::GetInstance()->GetSystem())
        {
            SoundVector position, velocity, forward, up;
            if (pSystem->Get3DListenerAttributes(0, &position, &velocity, &forward, &up) == SOUND_OK)
            {
                EXPECT_FLOAT_EQ(position.x, 1.0f);
                EXPECT_FLOAT_EQ(position.z, 3.0f);
                EXPECT_FLOAT_EQ(forward.z, 1.0f);
                EXPECT_FLOAT_EQ(velocity.x, 0.0f);
            }
        }
        run.Scene().DeleteGameObject(run.Root(L"Capture"));
        EXPECT_EQ(CursorCount(), 0);
    }
    EXPECT_EQ(CursorCount(), 0) << "the camera rotation hid nothing, so it shows nothing";
    SetCursorCount(before);
}

// Level after level, with the capture made or never made (its object
// inactive): each release gives back only what its capture took.
TEST(CameraRig, LevelsOneAfterAnotherLeaveTheCursorCountAlone)
{
    CentreCursor();
    const int before = CursorCount();
    SetCursorCount(0);
    for (const bool captures : {true, false})
        for (int level = 0; level < 3; ++level)
        {
            {
                LevelRun run(RigPath);
                run.Root(L"Capture")->SetActive(captures);
                run.Frame(2);
                EXPECT_EQ(run.Find<CaptureMouseComponent>(L"Capture")->HasCaptured, captures);
            }
            EXPECT_EQ(CursorCount(), 0) << (captures ? "captured" : "never captured") << ", level " << level;
        }
    SetCursorCount(before);
}

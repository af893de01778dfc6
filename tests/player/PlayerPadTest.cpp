// The player and the camera pivot on pad 0, a virtual SDL joystick that is
// present when the level's input manager starts.
#include "engine/core/InputManager.h"
#include "gameplay/components/CameraRotationComponent.h"
#include "gameplay/components/CharacterComponent.h"
#include "gameplay/components/GameState.h"
#include "platform/input/Gamepad.h"
#include "platform/input/VirtualPad.h"
#include "tests/player/PlayerTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace playertest;

namespace
{
class PlayerPad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        InputManager::ResetDeviceState();
        m_pPad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(m_pPad->IsAttached());
    }
    void TearDown() override
    {
        m_pPad.reset();
        GamepadShutdown();
        InputManager::ResetDeviceState();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    std::unique_ptr<VirtualPad> m_pPad;
};
}

TEST_F(PlayerPad, AHalfTiltedStickRunsAtHalfSpeedAndTheRightStickTurnsThePivot)
{
    LevelRun run("tests/data/player/course.json");
    auto* pCharacter = run.Find<CharacterComponent>(L"Player");
    ASSERT_NE(pCharacter, nullptr);
    GameObject* pPivot = run.Root(L"Rig")->GetChildren().at(0);
    auto* pRotation = pPivot->GetComponent<CameraRotationComponent>();
    ASSERT_NE(pRotation, nullptr);
    run.Frame(30);

    m_pPad->SetLeftStick(16384, 0);
    run.Frame(40);
    EXPECT_NEAR(pCharacter->Velocity.x, 5.0f * 16384.0f / 32767.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pCharacter->Velocity.y, 0.0f);
    // Inside the dead zone the stick reads nothing and the keys count.
    m_pPad->SetLeftStick(7000, 7000);
    run.Frame(40);
    EXPECT_FLOAT_EQ(pCharacter->Velocity.x, 0.0f);

    // Up on the right stick lowers the pitch: -50 degrees/s at full tilt.
    const float pitch = pRotation->VRotation;
    m_pPad->SetRightStick(0, 32767);
    run.Frame(10);
    EXPECT_NEAR(pRotation->VRotation, pitch - 10 * 0.016f * 50.0f, 1e-3f);
    // Pad B switches the colour, once per press.
    m_pPad->SetRightStick(0, 0);
    m_pPad->SetButton(XINPUT_GAMEPAD_B, true);
    run.Frame(3);
    m_pPad->SetButton(XINPUT_GAMEPAD_B, false);
    run.Frame();
    ASSERT_NE(GameState::GetCurrent(), nullptr);
    EXPECT_TRUE(GameState::GetCurrent()->IsRed);
}

// No pad when the level starts; one is plugged in, pulled out with its stick
// pushed, and another plugged in, all while the level runs.
TEST_F(PlayerPad, PadsPluggedAndUnpluggedWhileTheLevelRuns)
{
    m_pPad.reset();
    LevelRun run("tests/data/player/course.json");
    auto* pCharacter = run.Find<CharacterComponent>(L"Player");
    ASSERT_NE(pCharacter, nullptr);
    run.Frame(30);

    m_pPad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(m_pPad->IsAttached());
    m_pPad->SetLeftStick(32767, 0);
    run.Frame(40);
    EXPECT_NEAR(pCharacter->Velocity.x, 5.0f, 1e-3f) << "a pad plugged in after the start";

    m_pPad.reset();
    run.Frame(40);
    EXPECT_FLOAT_EQ(pCharacter->Velocity.x, 0.0f) << "a pad pulled out stops the player";

    m_pPad = std::make_unique<VirtualPad>();
    m_pPad->SetLeftStick(-32768, 0);
    run.Frame(40);
    EXPECT_NEAR(pCharacter->Velocity.x, -5.0f, 1e-3f) << "a pad plugged in again";
}

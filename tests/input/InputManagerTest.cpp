/*
 * Checks InputManager on top of the input layer. Events pushed through SDL are pumped into the
 * layer, and each Update takes a snapshot from which the bound actions are judged as Pressed, Down
 * or Released by id, along with the key, mouse and pad queries. The fixture resets device state,
 * clears keys and puts the cursor at (0, 0), so mouse movement is measured from there. Manager
 * makes the manager on first use, so a test can create pads before it. TearDown destroys the
 * manager first, then restores the enabled and centring flags, which are static, so one test's
 * settings do not leak into the next.
 */
#include "engine/core/AppSettings.h"
#include "engine/core/InputManager.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/input/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
class Input : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        InputManager::ResetDeviceState();
        InputClearKeys();
        // The cursor starts at (0, 0), so the first movement read equals the first position.
        InputSetCursorPos(0, 0);
    }
    void TearDown() override
    {
        // The manager goes before the static flags are reset and the pads are shut down.
        m_pInput.reset();
        InputManager::SetEnabled(true);
        InputManager::ForceMouseToCenter(false);
        GamepadShutdown();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Keys reach the manager the way the window's pump delivers them.
    static void Key(SDL_Scancode scancode, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
        // Key and Motion pump at once, so the layer's state has changed before the next Update.
        Pump();
    }
    static void Motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
        Pump();
    }
    static void Pump()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            InputProcessEvent(event);
    }
    InputManager& Manager()
    {
        // Made on first use and kept until TearDown or an explicit reset.
        if (!m_pInput)
            m_pInput = std::make_unique<InputManager>();
        return *m_pInput;
    }

    std::unique_ptr<InputManager> m_pInput;
};

// Ids start at 1. They are the ids given to AddInputAction and asked of IsActionTriggered.
enum Action
{
    JumpPressed = 1,
    JumpDown,
    JumpReleased,
    PadPressed,
    PadReleased,
    MousePressed,
    SecondPadPressed,
};
}

TEST_F(Input, KeyHeldThreeUpdatesThenReleased)
{
    InputManager& input = Manager();
    EXPECT_FALSE(input.IsKeyboardKeyDown(VK_SPACE)); // before the first update
    ASSERT_TRUE(input.AddInputAction(InputAction(JumpPressed, InputTriggerState::Pressed, VK_SPACE)));
    ASSERT_TRUE(input.AddInputAction(InputAction(JumpDown, InputTriggerState::Down, VK_SPACE)));
    ASSERT_TRUE(input.AddInputAction(InputAction(JumpReleased, InputTriggerState::Released, VK_SPACE)));
    // A second action with an id already used is refused: AddInputAction returns false and the
    // first binding is kept.
    EXPECT_FALSE(input.AddInputAction(InputAction(JumpPressed, InputTriggerState::Down, 'X')));

    struct Step
    {
        bool keyDown;
        bool pressed, down, released;
    };
    // Each row gives the key state and the expected Pressed, Down and Released results. Pressed
    // fires on the first update and Down on the second and third. Down is false on the first
    // update because the key was not held at the update before it. Released fires on the fourth,
    // and nothing fires on the fifth.
    const std::vector<Step> steps = {
        {true, true, false, false},  {true, false, true, false},   {true, false, true, false},
        {false, false, false, true}, {false, false, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        Key(SDL_SCANCODE_SPACE, steps[i].keyDown);
        input.Update();
        EXPECT_EQ(input.IsActionTriggered(JumpPressed), steps[i].pressed) << "update " << i + 1;
        EXPECT_EQ(input.IsActionTriggered(JumpDown), steps[i].down) << "update " << i + 1;
        EXPECT_EQ(input.IsActionTriggered(JumpReleased), steps[i].released) << "update " << i + 1;
    }
    // The first action with an id stays.
    EXPECT_EQ(input.GetInputAction(JumpPressed)->KeyboardCode, VK_SPACE);
    // Codes outside the key table read as not down.
    EXPECT_FALSE(input.IsKeyboardKeyDown(-5));
    EXPECT_FALSE(input.IsKeyboardKeyDown(4000));
}

TEST_F(Input, AskingBeforeAddingDoesNotLoseTheBinding)
{
    InputManager& input = Manager();
    // Asking about an id with no binding returns false and leaves no trace, so adding it
    // afterwards still works.
    EXPECT_FALSE(input.IsActionTriggered(JumpPressed));
    EXPECT_TRUE(input.AddInputAction(InputAction(JumpPressed, InputTriggerState::Pressed, VK_SPACE)));
    Key(SDL_SCANCODE_SPACE, true);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(JumpPressed));
}

TEST_F(Input, FocusLossReleasesEverythingAndFiresNothing)
{
    VirtualPad pad;
    InputManager& input = Manager();
    input.AddInputAction(InputAction(JumpPressed, InputTriggerState::Pressed, VK_SPACE));
    input.AddInputAction(InputAction(JumpDown, InputTriggerState::Down, 'W'));
    input.AddInputAction(InputAction(JumpReleased, InputTriggerState::Released, 'W'));
    // -1 for both the keyboard and the mouse means only pad button A triggers this action.
    input.AddInputAction(InputAction(PadPressed, InputTriggerState::Pressed, -1, -1, XINPUT_GAMEPAD_A));
    // An update with nothing down sets the baseline, so the later presses count as new.
    input.Update();
    Key(SDL_SCANCODE_W, true);
    input.Update();
    // The last focused update: W held, Space and pad A just pressed, the
    // stick pushed and the mouse moving.
    Key(SDL_SCANCODE_SPACE, true);
    pad.SetButton(XINPUT_GAMEPAD_A, true);
    pad.SetLeftStick(32767, 0);
    Motion(40, 0);
    input.Update();
    ASSERT_TRUE(input.IsActionTriggered(JumpPressed));
    ASSERT_TRUE(input.IsActionTriggered(JumpDown));
    ASSERT_TRUE(input.IsActionTriggered(PadPressed));

    // Turns input off for every manager, as happens when focus is lost.
    InputManager::SetEnabled(false);
    for (int frame = 0; frame < 3; ++frame)
    {
        Motion(80 + frame * 10, 0);
        input.Update();
        for (int id : {JumpPressed, JumpDown, JumpReleased, PadPressed})
            EXPECT_FALSE(input.IsActionTriggered(id)) << "action " << id << ", unfocused frame " << frame;
        EXPECT_FALSE(input.IsKeyboardKeyDown('W'));
        EXPECT_FALSE(input.IsKeyboardKeyDown(VK_SPACE, true));
        // The stick is still pushed, yet it reads 0 while input is off.
        EXPECT_EQ(input.GetThumbstickPosition(true, 0).x, 0.0f);
        // The cursor moves to 80, 90 and 100 while input is off, and none of that travel reads as
        // movement.
        EXPECT_EQ(input.GetMouseMovement(), XMINT2(0, 0));
    }
    // A tap while unfocused is not kept for later.
    Key(SDL_SCANCODE_SPACE, false);
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, false);
    input.Update();

    // Back in focus with W still held: it counts from now, and the cursor's
    // travel while away is no movement.
    InputManager::SetEnabled(true);
    input.Update();
    // Space ended up released, so JumpPressed does not fire. W is down but was not down at the
    // baseline, so JumpDown waits one more update.
    EXPECT_FALSE(input.IsActionTriggered(JumpPressed));
    EXPECT_FALSE(input.IsActionTriggered(JumpDown));
    EXPECT_TRUE(input.IsKeyboardKeyDown('W'));
    // The cursor travelled from 40 to 100 while away, yet the movement reads 0.
    EXPECT_EQ(input.GetMouseMovement(), XMINT2(0, 0));
    EXPECT_FLOAT_EQ(input.GetThumbstickPosition(true, 0).x, 1.0f);
    input.Update();
    // W is now held at two updates in a row, so Down fires.
    EXPECT_TRUE(input.IsActionTriggered(JumpDown));
}

// A key (or the mouse button) pressed and let go between two updates.
TEST_F(Input, TapsBetweenUpdatesAreSeenOnce)
{
    InputManager& input = Manager();
    input.AddInputAction(InputAction(JumpPressed, InputTriggerState::Pressed, 'E'));
    input.AddInputAction(InputAction(JumpDown, InputTriggerState::Down, 'E'));
    input.AddInputAction(InputAction(JumpReleased, InputTriggerState::Released, 'E'));
    // -1 for the keyboard and VK_LBUTTON for the mouse bind the action to the left button alone.
    input.AddInputAction(InputAction(MousePressed, InputTriggerState::Pressed, -1, VK_LBUTTON));
    input.Update();
    for (int tap = 0; tap < 5; ++tap)
    {
        Key(SDL_SCANCODE_E, true);
        Key(SDL_SCANCODE_E, false);
        // A press and a release between two updates give Pressed on this update, with no Down and
        // no Released.
        input.Update();
        EXPECT_TRUE(input.IsActionTriggered(JumpPressed)) << "tap " << tap;
        EXPECT_FALSE(input.IsActionTriggered(JumpDown)) << "tap " << tap;
        EXPECT_FALSE(input.IsActionTriggered(JumpReleased)) << "tap " << tap;
        EXPECT_TRUE(input.IsActionHeld(JumpDown)) << "a Down action's key reads as held once, tap " << tap;
        // The release that was also seen is reported on the following update.
        input.Update();
        EXPECT_FALSE(input.IsActionHeld(JumpDown)) << "tap " << tap;
        EXPECT_FALSE(input.IsActionTriggered(JumpPressed)) << "tap " << tap;
        EXPECT_TRUE(input.IsActionTriggered(JumpReleased)) << "tap " << tap;
        EXPECT_FALSE(input.IsKeyboardKeyDown('E'));
    }

    SDL_Event event{};
    // Both events carry position (0, 0), so the cursor does not move.
    event.button.button = SDL_BUTTON_LEFT;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    {
        event.type = type;
        SDL_PushEvent(&event);
    }
    Pump();
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(MousePressed));
    // The left button reads down for the one update after the tap, and up after the next.
    EXPECT_TRUE(input.IsMouseButtonDown(VK_LBUTTON));
    input.Update();
    EXPECT_FALSE(input.IsMouseButtonDown(VK_LBUTTON));
}

// A pad button pressed and let go between two updates, as the window's pump
// sees the pad's events, reads as pressed in the next update and released in
// the one after; a press the update already saw is not counted again.
TEST_F(Input, PadTapsBetweenUpdatesAreSeenOnce)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    InputManager& input = Manager();
    input.AddInputAction(InputAction(PadPressed, InputTriggerState::Pressed, -1, -1, XINPUT_GAMEPAD_A));
    input.AddInputAction(InputAction(PadReleased, InputTriggerState::Released, -1, -1, XINPUT_GAMEPAD_A));
    input.Update();
    for (int tap = 0; tap < 3; ++tap)
    {
        pad.SetButton(XINPUT_GAMEPAD_A, true);
        // Pumping between the two button changes lets the pad's events carry the short press to
        // the layer.
        Pump();
        pad.SetButton(XINPUT_GAMEPAD_A, false);
        Pump();
        input.Update();
        EXPECT_TRUE(input.IsActionTriggered(PadPressed)) << "tap " << tap;
        EXPECT_TRUE(input.IsActionHeld(PadPressed)) << "tap " << tap;
        EXPECT_FALSE(input.IsActionTriggered(PadReleased)) << "tap " << tap;
        input.Update();
        EXPECT_FALSE(input.IsActionTriggered(PadPressed)) << "tap " << tap;
        EXPECT_TRUE(input.IsActionTriggered(PadReleased)) << "tap " << tap;
        input.Update();
    }
    // Pressed and seen, then its event pumped: a held button, released on time.
    pad.SetButton(XINPUT_GAMEPAD_A, true);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(PadPressed));
    Pump();
    pad.SetButton(XINPUT_GAMEPAD_A, false);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(PadReleased)) << "the release is not held back";
}

TEST_F(Input, MouseButtonsAndMovement)
{
    InputManager& input = Manager();
    input.AddInputAction(InputAction(MousePressed, InputTriggerState::Pressed, -1, VK_RBUTTON));
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 30;
    event.button.y = 40;
    SDL_PushEvent(&event);
    Pump();
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(MousePressed));
    EXPECT_TRUE(input.IsMouseButtonDown(VK_RBUTTON));
    EXPECT_FALSE(input.IsMouseButtonDown(VK_RBUTTON, true));
    // Position (30, 40) after a start at (0, 0) gives a movement of (30, 40).
    EXPECT_EQ(input.GetMousePosition(), XMINT2(30, 40));
    EXPECT_EQ(input.GetMouseMovement(), XMINT2(30, 40));
    Motion(35, 38);
    input.Update();
    EXPECT_FALSE(input.IsActionTriggered(MousePressed));
    // The movement is (35 − 30, 38 − 40) = (5, −2).
    EXPECT_EQ(input.GetMouseMovement(), XMINT2(5, -2));
}

TEST_F(Input, RecentringMeasuresFromTheCentre)
{
    InputManager& input = Manager();
    // With centring on, the position reads as the window's centre and movement is measured from
    // it.
    InputManager::ForceMouseToCenter(true);
    Motion(100, 100);
    input.Update();
    EXPECT_EQ(input.GetMousePosition(), XMINT2(AppSettings::Width / 2, AppSettings::Height / 2));
    Motion(AppSettings::Width / 2 + 5, AppSettings::Height / 2);
    input.Update();
    // A motion to the centre plus 5 on x gives a movement of (5, 0).
    EXPECT_EQ(input.GetMouseMovement(), XMINT2(5, 0));
}

TEST_F(Input, DeadZones)
{
    struct Case
    {
        int value, deadZone;
        float expected;
    };
    // A value below the dead zone gives 0. A value at or past it keeps its own size, not rescaled
    // from the dead zone: it is divided by 32767 when positive and by 32768 when negative. So 7849
    // gives 7849/32767, and −32768 gives −1.
    const std::vector<Case> cases = {
        {7848, 7849, 0.0f},  {7849, 7849, 7849.0f / 32767.0f},
        {-7848, 7849, 0.0f}, {-7849, 7849, -7849.0f / 32768.0f},
        {32767, 7849, 1.0f}, {-32768, 7849, -1.0f},
        {8688, 8689, 0.0f},  {8689, 8689, 8689.0f / 32767.0f},
        {0, 7849, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(InputManager::ApplyDeadZone(c.value, c.deadZone), c.expected) << c.value;
}

TEST_F(Input, PadButtonThroughTheVirtualJoystick)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    InputManager& input = Manager();
    input.AddInputAction(InputAction(PadPressed, InputTriggerState::Pressed, -1, -1, XINPUT_GAMEPAD_A));
    input.AddInputAction(InputAction(PadReleased, InputTriggerState::Released, -1, -1, XINPUT_GAMEPAD_A));
    input.Update();
    EXPECT_FALSE(input.IsActionTriggered(PadPressed));
    pad.SetButton(XINPUT_GAMEPAD_A, true);
    pad.SetLeftStick(32767, -32767);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(PadPressed));
    const XMFLOAT2 stick = input.GetThumbstickPosition(true, 0);
    EXPECT_FLOAT_EQ(stick.x, 1.0f);
    // −32767 / 32768, since negative values are divided by 32768.
    EXPECT_FLOAT_EQ(stick.y, -32767.0f / 32768.0f);
    // Asking about slot 7, where there is no pad, gives a stick at rest.
    EXPECT_EQ(input.GetThumbstickPosition(true, 7).x, 0.0f); // no such pad
    input.Update();
    EXPECT_FALSE(input.IsActionTriggered(PadPressed));
    pad.SetButton(XINPUT_GAMEPAD_A, false);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(PadReleased));
}

// Pads are read whenever they are connected: plugged in after the manager
// started, unplugged, plugged back, and behind an empty slot.
TEST_F(Input, PadsComeAndGoWhileTheManagerRuns)
{
    InputManager& input = Manager(); // no pad yet
    input.AddInputAction(InputAction(PadPressed, InputTriggerState::Pressed, -1, -1, XINPUT_GAMEPAD_A));
    // The last argument, 1, binds button B on the pad in slot 1.
    input.AddInputAction(InputAction(SecondPadPressed, InputTriggerState::Pressed, -1, -1, XINPUT_GAMEPAD_B, 1));
    input.Update();
    EXPECT_FALSE(input.IsGamepadConnected(0));

    auto pFirst = std::make_unique<VirtualPad>();
    input.Update();
    EXPECT_TRUE(input.IsGamepadConnected(0));
    pFirst->SetButton(XINPUT_GAMEPAD_A, true);
    pFirst->SetLeftStick(32767, 0);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(PadPressed));

    // Unplugged with the stick pushed: it reads as at rest, not as pushed.
    pFirst.reset();
    input.Update();
    EXPECT_FALSE(input.IsGamepadConnected(0));
    // An unplugged pad reads its stick at rest, not at its last pushed value.
    EXPECT_EQ(input.GetThumbstickPosition(true, 0).x, 0.0f);

    pFirst = std::make_unique<VirtualPad>();
    // The re-made first pad takes the free slot 0, and the second pad takes slot 1.
    VirtualPad second;
    input.Update();
    ASSERT_TRUE(input.IsGamepadConnected(1));
    pFirst->SetButton(XINPUT_GAMEPAD_A, true);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(PadPressed)) << "a pad plugged back in";

    // Slot 0 is empty now, and the pad in slot 1 must still be read.
    pFirst.reset(); // slot 0 empty, slot 1 still taken
    input.Update();
    second.SetButton(XINPUT_GAMEPAD_B, true);
    input.Update();
    EXPECT_FALSE(input.IsGamepadConnected(0));
    EXPECT_TRUE(input.IsActionTriggered(SecondPadPressed)) << "the pad behind the empty slot";
}

TEST_F(Input, KeyboardFirstThenPad)
{
    VirtualPad pad;
    InputManager& input = Manager();
    // The action is bound to both Space and pad A; either one fires it.
    input.AddInputAction(InputAction(JumpPressed, InputTriggerState::Pressed, VK_SPACE, -1, XINPUT_GAMEPAD_A));
    input.Update();
    pad.SetButton(XINPUT_GAMEPAD_A, true);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(JumpPressed)); // from the pad
    pad.SetButton(XINPUT_GAMEPAD_A, false);
    input.Update();
    Key(SDL_SCANCODE_SPACE, true);
    input.Update();
    EXPECT_TRUE(input.IsActionTriggered(JumpPressed)); // from the key
}

TEST_F(Input, DestroyedManagerForgetsTheBuffers)
{
    Key(SDL_SCANCODE_W, true);
    Manager().Update();
    EXPECT_TRUE(Manager().IsKeyboardKeyDown('W'));
    // Made while the first manager is alive; it must not rely on the buffers that manager keeps.
    InputManager other;
    m_pInput.reset(); // a scene went away
    // Before its own Update, the new manager reads W as up, even though W is down in the layer.
    EXPECT_FALSE(other.IsKeyboardKeyDown('W'));
    other.Update();
    EXPECT_TRUE(other.IsKeyboardKeyDown('W'));
}

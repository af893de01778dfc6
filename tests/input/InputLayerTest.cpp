/*
 * Checks the input layer below the manager. SDL events are pushed onto SDL's queue and drained
 * through InputProcessEvent, which keeps key and mouse state indexed by Windows virtual-key codes,
 * along with the cursor position. The mapping functions turn SDL scancodes into those codes and
 * fold sided modifiers into generic ones. VirtualPad shows up to XInputGetState as a pad in a
 * numbered slot. The fixture starts SDL's event subsystem and clears the key state before each
 * test, so nothing carries over from an earlier test.
 */
#include "platform/input/Gamepad.h"
#include "platform/input/InputState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/input/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
class InputLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL_InitSubSystem returns 0 on success.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        InputClearKeys();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Through SDL's queue, as the window's pump sees it.
    static void Pump()
    {
        SDL_Event event;
        // Drains every queued event, so all the pushes made before a Pump are applied in the order
        // they were pushed.
        while (SDL_PollEvent(&event))
            InputProcessEvent(event);
    }
    static void PushKey(SDL_Scancode scancode, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // The key state is set to match the event type, as SDL itself would set it.
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
    static void PushButton(Uint8 button, bool down, int x, int y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
};
}

TEST(VirtualKeys, ScancodesMapToWindowsCodes)
{
    // Each pair is a scancode and its virtual-key code. A scancode with no mapping, such as
    // SDL_SCANCODE_UNKNOWN, gives 0.
    const std::vector<std::pair<int, int>> cases = {
        {SDL_SCANCODE_A, 'A'},      {SDL_SCANCODE_W, 0x57},    {SDL_SCANCODE_Z, 'Z'},       {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_1, '1'},      {SDL_SCANCODE_9, '9'},     {SDL_SCANCODE_SPACE, 0x20},  {SDL_SCANCODE_F1, 0x70},
        {SDL_SCANCODE_F2, 0x71},    {SDL_SCANCODE_F12, 0x7B},  {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_RSHIFT, 0xA1},
        {SDL_SCANCODE_LCTRL, 0xA2}, {SDL_SCANCODE_RALT, 0xA5}, {SDL_SCANCODE_LEFT, 0x25},   {SDL_SCANCODE_UP, 0x26},
        {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_RETURN, 0x0D},
        {SDL_SCANCODE_KP_0, 0x60},  {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_MINUS, 0xBD},  {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& [scancode, virtualKey] : cases)
        EXPECT_EQ(VirtualKeyFromScancode(scancode), virtualKey) << scancode;
    // Left and right variants fold into the generic Shift, Control and Menu codes. A key with no
    // sides, such as 'W', comes back unchanged.
    EXPECT_EQ(GenericVirtualKey(VK_RSHIFT), VK_SHIFT);
    EXPECT_EQ(GenericVirtualKey(VK_LCONTROL), VK_CONTROL);
    EXPECT_EQ(GenericVirtualKey(VK_RMENU), VK_MENU);
    EXPECT_EQ(GenericVirtualKey('W'), 'W');
}

TEST_F(InputLayer, KeysFromTheEventQueue)
{
    PushKey(SDL_SCANCODE_W, true);
    PushKey(SDL_SCANCODE_LSHIFT, true);
    PushKey(SDL_SCANCODE_RSHIFT, true);
    Pump();
    // One byte per virtual-key code, InputKeyCount entries in all.
    std::uint8_t state[InputKeyCount];
    ASSERT_TRUE(InputGetKeyboardState(state));
    // A key that is down reads 0x80, and a key that is up reads 0.
    EXPECT_EQ(state[std::uint8_t('W')], 0x80);
    EXPECT_EQ(state[VK_LSHIFT], 0x80);
    // The generic VK_SHIFT is set even though only the sided Shift keys were pushed.
    EXPECT_EQ(state[VK_SHIFT], 0x80);
    EXPECT_EQ(state[std::uint8_t('S')], 0);

    // The generic Shift stays down while either side is.
    PushKey(SDL_SCANCODE_LSHIFT, false);
    Pump();
    EXPECT_TRUE(InputIsKeyDown(VK_SHIFT));
    PushKey(SDL_SCANCODE_RSHIFT, false);
    PushKey(SDL_SCANCODE_W, false);
    Pump();
    EXPECT_FALSE(InputIsKeyDown(VK_SHIFT));
    EXPECT_FALSE(InputIsKeyDown('W'));
    // Codes outside the table read as not down.
    EXPECT_FALSE(InputIsKeyDown(-1));
    EXPECT_FALSE(InputIsKeyDown(256));
}

TEST_F(InputLayer, MouseButtonsAndCursor)
{
    PushButton(SDL_BUTTON_LEFT, true, 10, 20);
    // SDL's X2 button maps to VK_XBUTTON2.
    PushButton(SDL_BUTTON_X2, true, 10, 20);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 640;
    motion.motion.y = 360;
    SDL_PushEvent(&motion);
    Pump();
    EXPECT_TRUE(InputIsKeyDown(VK_LBUTTON));
    EXPECT_TRUE(InputIsKeyDown(VK_XBUTTON2));
    EXPECT_FALSE(InputIsKeyDown(VK_RBUTTON));
    int x = -1, y = -1;
    ASSERT_TRUE(InputGetCursorPos(&x, &y));
    // The cursor takes its position from the latest motion event.
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 360);
    PushButton(SDL_BUTTON_LEFT, false, 5, 6);
    Pump();
    EXPECT_FALSE(InputIsKeyDown(VK_LBUTTON));
    InputGetCursorPos(&x, &y);
    // Button events move the cursor as well: the release at (5, 6) leaves x at 5.
    EXPECT_EQ(x, 5);
    // The cursor can also be set directly, without going through any event.
    InputSetCursorPos(100, 50);
    InputGetCursorPos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST(Gamepad, VirtualPadReadsInXInputTerms)
{
    XINPUT_STATE state;
    // Slot 4 is out of range, and slot 0 is empty until a pad is made.
    EXPECT_EQ(XInputGetState(4, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(XInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.IsAttached());
        ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
        // A new pad starts with no buttons down and its triggers at rest.
        EXPECT_EQ(state.Gamepad.wButtons, 0);
        EXPECT_EQ(state.Gamepad.bLeftTrigger, 0);

        pad.SetButtons(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_Y);
        pad.SetLeftStick(12000, 32767); // pushed up: y positive, as XInput has it
        pad.SetRightStick(-32767, -20000);
        pad.SetTriggers(255, 0);
        ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
        EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_Y);
        EXPECT_EQ(state.Gamepad.sThumbLX, 12000);
        EXPECT_EQ(state.Gamepad.sThumbLY, 32767);
        EXPECT_EQ(state.Gamepad.sThumbRX, -32767);
        EXPECT_EQ(state.Gamepad.sThumbRY, -20000);
        EXPECT_EQ(state.Gamepad.bLeftTrigger, 255);
        EXPECT_EQ(state.Gamepad.bRightTrigger, 0);

        // Each bit on its own maps back to itself.
        for (int bit = 0; bit < 16; ++bit)
        {
            const auto mask = static_cast<std::uint16_t>(1u << bit);
            // 0x0400 and 0x0800 are skipped because there is no button on those bits.
            if (mask == 0x0400 || mask == 0x0800)
                continue; // no such buttons
            pad.SetButtons(mask);
            ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
            EXPECT_EQ(state.Gamepad.wButtons, mask);
        }
        // Only one pad exists, so only slot 0 is taken.
        EXPECT_EQ(XInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
    }
    // Destroying the pad at the end of its scope frees slot 0.
    EXPECT_EQ(XInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);
}

TEST(Gamepad, SlotsStayPutWhenAnEarlierPadLeaves)
{
    XINPUT_STATE state;
    auto first = std::make_unique<VirtualPad>();
    VirtualPad second;
    second.SetButtons(XINPUT_GAMEPAD_B);
    // The second pad took slot 1, since slot 0 was held by the first.
    ASSERT_EQ(XInputGetState(1, &state), ERROR_SUCCESS);
    first.reset();
    EXPECT_EQ(XInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);
    // After the first pad leaves, the second pad stays in slot 1 with its buttons intact; it does
    // not move down to slot 0.
    ASSERT_EQ(XInputGetState(1, &state), ERROR_SUCCESS);
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_B);
    // A newcomer takes the free slot 0.
    VirtualPad third;
    EXPECT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
    GamepadShutdown();
}

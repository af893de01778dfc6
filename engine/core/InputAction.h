#pragma once
#include <cstdint>

// Pressed: up in the previous update, down now. Released: down before, up
// now. Down: down in both.
enum class InputTriggerState : int
{
    Pressed = 0,
    Released = 1,
    Down = 2,
};

// One named binding of a scene's input manager. A key (8..254), a mouse
// button (1..6) and a pad mask may all be set: the key is tested first, the
// mouse button only when the key did not trigger, the pad only when neither
// did.
struct InputAction
{
    InputAction() = default;
    InputAction(int actionId, InputTriggerState triggerState, int keyboardCode = -1, int mouseButtonCode = -1,
                std::uint16_t gamepadButtonCode = 0, int playerIndex = 0)
        : ActionID(actionId),
          TriggerState(triggerState),
          KeyboardCode(keyboardCode),
          MouseButtonCode(mouseButtonCode),
          GamepadButtonCode(gamepadButtonCode),
          PlayerIndex(playerIndex)
    {
    }

    int ActionID = -1;
    InputTriggerState TriggerState = InputTriggerState::Pressed;
    int KeyboardCode = -1;               // virtual-key code
    int MouseButtonCode = -1;            // VK_LBUTTON .. VK_XBUTTON2
    std::uint16_t GamepadButtonCode = 0; // XInput button mask; 0 = none
    int PlayerIndex = 0;                 // pad 0..3
    bool IsTriggered = false;            // result of the last update
};

#pragma once
#include <cstdint>

// Pads 0 to 3 in the shape the engine reads them: XInput's button bits,
// thumbsticks with y up (SDL's y points down, so it is negated), triggers
// 0..255. Built over SDL game controllers; the four slots are ours, filled in
// the order controllers appear, and a slot frees when its controller goes.

constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_UP = 0x0001;
constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_DOWN = 0x0002;
constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_LEFT = 0x0004;
constexpr std::uint16_t XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008;
constexpr std::uint16_t XINPUT_GAMEPAD_START = 0x0010;
constexpr std::uint16_t XINPUT_GAMEPAD_BACK = 0x0020;
constexpr std::uint16_t XINPUT_GAMEPAD_LEFT_THUMB = 0x0040;
constexpr std::uint16_t XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080;
constexpr std::uint16_t XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100;
constexpr std::uint16_t XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200;
constexpr std::uint16_t XINPUT_GAMEPAD_A = 0x1000;
constexpr std::uint16_t XINPUT_GAMEPAD_B = 0x2000;
constexpr std::uint16_t XINPUT_GAMEPAD_X = 0x4000;
constexpr std::uint16_t XINPUT_GAMEPAD_Y = 0x8000;

constexpr int XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE = 7849;
constexpr int XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE = 8689;
constexpr int XINPUT_GAMEPAD_TRIGGER_THRESHOLD = 30;
constexpr int XUSER_MAX_COUNT = 4;

constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;

struct XINPUT_GAMEPAD
{
    std::uint16_t wButtons = 0;
    std::uint8_t bLeftTrigger = 0;
    std::uint8_t bRightTrigger = 0;
    std::int16_t sThumbLX = 0;
    std::int16_t sThumbLY = 0;
    std::int16_t sThumbRX = 0;
    std::int16_t sThumbRY = 0;
};

struct XINPUT_STATE
{
    std::uint32_t dwPacketNumber = 0;
    XINPUT_GAMEPAD Gamepad;
};

// ERROR_SUCCESS with the pad's current state, or ERROR_DEVICE_NOT_CONNECTED
// (state untouched) for an empty slot or an index outside 0..3. Reads the
// controllers directly, so it needs no event pump; the first call brings up
// SDL's game-controller subsystem.
std::uint32_t XInputGetState(std::uint32_t userIndex, XINPUT_STATE* pState);
// All XUSER_MAX_COUNT slots after one refresh, what a frame's input update
// reads: pResults[i] as XInputGetState(i) would answer, pStates[i] filled
// (or untouched) likewise.
void XInputGetStates(XINPUT_STATE* pStates, std::uint32_t* pResults);

// A button press the window's pump saw: a button pressed and let go between
// two reads then reads as down in the next one (InputProcessEvent hands
// every event here).
union SDL_Event;
void GamepadProcessEvent(const SDL_Event& event);

// Closes the controllers and the subsystem (shutdown, and tests).
void GamepadShutdown();

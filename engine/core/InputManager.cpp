#include "engine/core/InputManager.h"

#include "engine/core/AppSettings.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputState.h"
#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

#include <array>
#include <cstring>

namespace
{
constexpr int PadCount = XUSER_MAX_COUNT;

struct DeviceState
{
    bool enabled = true;
    bool forceToCenter = false;
    bool isSetUp = false;
    // Two buffers filled alternately; the pointers are null until the first
    // update and again after a scene destroyed its manager.
    std::array<std::uint8_t, 256> buffers[2]{};
    std::uint8_t* pCurrent = nullptr;
    std::uint8_t* pPrevious = nullptr;
    bool toggle = true;
    std::array<bool, PadCount> connected{};
    std::array<XINPUT_STATE, PadCount> currentPads{};
    std::array<XINPUT_STATE, PadCount> previousPads{};
    // Window pixels: the window may be any size, the picture keeps the
    // settings' size (see PictureInWindow).
    XMINT2 mousePosition;
    XMINT2 previousMousePosition;
    XMINT2 mouseMovement;
    bool wasDisabled = false;
};

DeviceState& Devices()
{
    static DeviceState state;
    return state;
}

bool KeyDown(const std::uint8_t* pBuffer, int code) { return pBuffer && (pBuffer[code] & 0xF0) != 0; }

bool ValidKey(int code) { return code > 7 && code < 255; }
bool ValidMouseButton(int code) { return code > 0 && code < 7; }
bool ValidPad(int index) { return index >= 0 && index < PadCount; }

// The game window's client size; the settings' without a window.
XMINT2 ClientSize()
{
    std::int32_t width = AppSettings::Width;
    std::int32_t height = AppSettings::Height;
    if (Window::IsWindow(AppSettings::WindowHandle))
        AppSettings::WindowHandle->GetClientSize(&width, &height);
    return XMINT2(width, height);
}

// Where the picture, drawn at the settings' size, lies in the window.
PictureRect PictureInWindow()
{
    const XMINT2 size = ClientSize();
    return FitPictureInWindow(AppSettings::Width, AppSettings::Height, size.x, size.y);
}

XMINT2 WindowCentre()
{
    const XMINT2 size = ClientSize();
    return XMINT2(size.x / 2, size.y / 2);
}
}

InputManager::InputManager()
{
    DeviceState& state = Devices();
    if (state.isSetUp)
        return;
    state.isSetUp = true;
    InputGetKeyboardState(state.buffers[0].data());
    InputGetKeyboardState(state.buffers[1].data());
    std::array<std::uint32_t, PadCount> results{};
    XInputGetStates(state.currentPads.data(), results.data());
    for (int i = 0; i < PadCount; ++i)
        state.connected[i] = results[i] == ERROR_SUCCESS;
}

InputManager::~InputManager()
{
    // The buffers are static; forgetting them makes key queries answer false
    // until the next update re-points them.
    Devices().pCurrent = nullptr;
    Devices().pPrevious = nullptr;
}

bool InputManager::AddInputAction(InputAction action) { return m_InputActions.emplace(action.ActionID, action).second; }

bool InputManager::RemoveInputAction(int actionId) { return m_InputActions.erase(actionId) > 0; }

bool InputManager::IsActionTriggered(int actionId) const
{
    // A lookup must not create an entry: a later AddInputAction with this id
    // would then fail and its binding be lost.
    const auto it = m_InputActions.find(actionId);
    return it != m_InputActions.end() && it->second.IsTriggered;
}

bool InputManager::IsActionHeld(int actionId) const
{
    const auto it = m_InputActions.find(actionId);
    if (it == m_InputActions.end())
        return false;
    const InputAction& action = it->second;
    const DeviceState& state = Devices();
    if (ValidKey(action.KeyboardCode) && KeyDown(state.pCurrent, action.KeyboardCode))
        return true;
    if (ValidMouseButton(action.MouseButtonCode) && KeyDown(state.pCurrent, action.MouseButtonCode))
        return true;
    const int pad = action.PlayerIndex;
    return action.GamepadButtonCode != 0 && ValidPad(pad) && state.connected[pad] &&
           (state.currentPads[pad].Gamepad.wButtons & action.GamepadButtonCode) != 0;
}

const InputAction* InputManager::GetInputAction(int actionId) const
{
    const auto it = m_InputActions.find(actionId);
    return it == m_InputActions.end() ? nullptr : &it->second;
}

bool InputManager::IsTriggered(const InputAction& action) const
{
    const DeviceState& state = Devices();
    const std::uint8_t* pNow = state.pCurrent;
    const std::uint8_t* pBefore = state.pPrevious;
    const int key = action.KeyboardCode;
    const int button = action.MouseButtonCode;
    const std::uint16_t mask = action.GamepadButtonCode;
    const int pad = action.PlayerIndex;
    const bool padUsable = mask != 0 && ValidPad(pad) && state.connected[pad];
    const std::uint16_t padNow = padUsable ? state.currentPads[pad].Gamepad.wButtons : 0;
    const std::uint16_t padBefore = padUsable ? state.previousPads[pad].Gamepad.wButtons : 0;

    switch (action.TriggerState)
    {
    case InputTriggerState::Pressed:
        if (ValidKey(key) && !KeyDown(pBefore, key) && KeyDown(pNow, key))
            return true;
        if (ValidMouseButton(button) && (!pBefore || !KeyDown(pBefore, button)) && KeyDown(pNow, button))
            return true;
        return padUsable && (padBefore & mask) == 0 && (padNow & mask) != 0;
    case InputTriggerState::Released:
        if (ValidKey(key) && KeyDown(pBefore, key) && !KeyDown(pNow, key))
            return true;
        if (ValidMouseButton(button) && KeyDown(pBefore, button) && (!pNow || !KeyDown(pNow, button)))
            return true;
        // Masks above 0x8000 never fire Released (kept as it always was).
        return padUsable && mask <= 0x8000 && (padBefore & mask) != 0 && (padNow & mask) == 0;
    case InputTriggerState::Down:
        if (ValidKey(key) && KeyDown(pBefore, key) && KeyDown(pNow, key))
            return true;
        if (ValidMouseButton(button) && KeyDown(pBefore, button) && KeyDown(pNow, button))
            return true;
        return padUsable && (padBefore & mask) != 0 && (padNow & mask) != 0;
    default: return false;
    }
}

void InputManager::Update()
{
    DeviceState& state = Devices();
    if (!state.enabled)
    {
        ReleaseEverything();
        return;
    }

    std::uint8_t* pFill = state.buffers[state.toggle ? 0 : 1].data();
    InputGetKeyboardState(pFill);
    state.pCurrent = pFill;
    state.pPrevious = state.buffers[state.toggle ? 1 : 0].data();
    state.toggle = !state.toggle;

    // Every slot, every update: pads come and go while the game runs, and a
    // pad may stand behind an empty slot. One that is gone reads as at rest.
    state.previousPads = state.currentPads;
    std::array<std::uint32_t, PadCount> results{};
    XInputGetStates(state.currentPads.data(), results.data());
    for (int i = 0; i < PadCount; ++i)
    {
        state.connected[i] = results[i] == ERROR_SUCCESS;
        if (!state.connected[i])
            state.currentPads[i] = XINPUT_STATE{};
    }

    for (auto& [id, action] : m_InputActions)
        action.IsTriggered = IsTriggered(action);

    state.previousMousePosition = state.mousePosition;
    int x = 0, y = 0;
    if (InputGetCursorPos(&x, &y))
        state.mousePosition = XMINT2(x, y);
    // Where the cursor went while input was off is no movement.
    if (state.wasDisabled)
        state.previousMousePosition = state.mousePosition;
    state.wasDisabled = false;
    state.mouseMovement = XMINT2(state.mousePosition.x - state.previousMousePosition.x,
                                 state.mousePosition.y - state.previousMousePosition.y);

    if (state.forceToCenter)
    {
        state.mousePosition = WindowCentre();
        InputSetCursorPos(state.mousePosition.x, state.mousePosition.y);
    }
}

void InputManager::ReleaseEverything()
{
    // The window has no focus: nothing is held and nothing fires, so a key
    // held when the focus went neither keeps the player running nor fires
    // its action again every frame. Taps made meanwhile are dropped.
    DeviceState& state = Devices();
    InputGetKeyboardState(state.buffers[0].data());
    state.buffers[0].fill(0);
    state.buffers[1].fill(0);
    state.pCurrent = state.buffers[0].data();
    state.pPrevious = state.buffers[1].data();
    state.toggle = false;
    state.currentPads.fill(XINPUT_STATE{});
    state.previousPads.fill(XINPUT_STATE{});
    state.mouseMovement = XMINT2(0, 0);
    state.wasDisabled = true;
    for (auto& [id, action] : m_InputActions)
        action.IsTriggered = false;
}

bool InputManager::IsKeyboardKeyDown(int key, bool previousFrame) const
{
    const DeviceState& state = Devices();
    if (!state.pCurrent || !state.pPrevious || key < 0 || key > 255)
        return false;
    return KeyDown(previousFrame ? state.pPrevious : state.pCurrent, key);
}

bool InputManager::IsMouseButtonDown(int button, bool previousFrame) const
{
    const DeviceState& state = Devices();
    if (button < 0 || button > 255)
        return false;
    return KeyDown(previousFrame ? state.pPrevious : state.pCurrent, button);
}

XMINT2 InputManager::GetMousePosition() const
{
    const XMINT2& at = Devices().mousePosition;
    const PicturePoint point = AreaToPicture(PictureInWindow(), AppSettings::Width, AppSettings::Height, {at.x, at.y});
    return XMINT2(point.X, point.Y);
}

XMINT2 InputManager::GetMouseMovement() const { return Devices().mouseMovement; }

XMFLOAT2 InputManager::GetThumbstickPosition(bool leftThumb, int playerIndex) const
{
    if (!ValidPad(playerIndex))
        return XMFLOAT2(0, 0);
    const XINPUT_GAMEPAD& pad = Devices().currentPads[playerIndex].Gamepad;
    if (leftThumb)
        return XMFLOAT2(ApplyDeadZone(pad.sThumbLX, XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE),
                        ApplyDeadZone(pad.sThumbLY, XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE));
    return XMFLOAT2(ApplyDeadZone(pad.sThumbRX, XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE),
                    ApplyDeadZone(pad.sThumbRY, XINPUT_GAMEPAD_RIGHT_THUMB_DEADZONE));
}

bool InputManager::IsGamepadConnected(int playerIndex) const
{
    return ValidPad(playerIndex) && Devices().connected[playerIndex];
}

float InputManager::ApplyDeadZone(int value, int deadZone)
{
    if (value > -deadZone && value < deadZone)
        return 0.0f;
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}

void InputManager::SetEnabled(bool enabled) { Devices().enabled = enabled; }

bool InputManager::IsEnabled() { return Devices().enabled; }

void InputManager::ForceMouseToCenter(bool force) { Devices().forceToCenter = force; }

void InputManager::SetMousePosition(const XMINT2& position)
{
    const PicturePoint point =
        PictureToArea(PictureInWindow(), AppSettings::Width, AppSettings::Height, {position.x, position.y});
    Devices().mousePosition = XMINT2(point.X, point.Y);
}

void InputManager::CentreMouse()
{
    const XMINT2 centre = WindowCentre();
    Devices().mousePosition = centre;
    // Our cursor at once, so that the next update measures from the centre
    // whatever events are still on their way; the real pointer too, also
    // when the window has no focus yet (a level that starts captured).
    InputSetCursorPos(centre.x, centre.y);
    POINT point{centre.x, centre.y};
    if (ClientToScreen(AppSettings::WindowHandle, &point))
        SetCursorPos(point.x, point.y);
}

void InputManager::ResetDeviceState() { Devices() = DeviceState{}; }

/*
 * Drives a virtual SDL joystick that SDL presents as a game controller. It turns XInput-style
 * button masks, stick values and trigger bytes into SDL button and axis values. The constructor
 * starts the controller subsystem through the pads layer, attaches and opens the device and keeps
 * its instance ID. The setters write straight to the open joystick and do nothing once it is gone.
 * The pads layer adopts the device like any other controller on its next refresh, and Detach,
 * which the destructor calls, closes the handle and detaches the device by instance.
 */
#include "platform/input/VirtualPad.h"

#include "platform/input/Gamepad.h"

#include <SDL.h>

namespace
{
SDL_Joystick* Joystick(void* p) { return static_cast<SDL_Joystick*>(p); }

struct ButtonBit
{
    std::uint16_t mask;
    int button;
};
// One entry per XInput bit the pads layer reads; SetButton looks its bit up here and SetButtons
// walks all fourteen.
constexpr ButtonBit ButtonBits[] = {
    {XINPUT_GAMEPAD_A, SDL_CONTROLLER_BUTTON_A},
    {XINPUT_GAMEPAD_B, SDL_CONTROLLER_BUTTON_B},
    {XINPUT_GAMEPAD_X, SDL_CONTROLLER_BUTTON_X},
    {XINPUT_GAMEPAD_Y, SDL_CONTROLLER_BUTTON_Y},
    {XINPUT_GAMEPAD_BACK, SDL_CONTROLLER_BUTTON_BACK},
    {XINPUT_GAMEPAD_START, SDL_CONTROLLER_BUTTON_START},
    {XINPUT_GAMEPAD_LEFT_THUMB, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {XINPUT_GAMEPAD_RIGHT_THUMB, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {XINPUT_GAMEPAD_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {XINPUT_GAMEPAD_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {XINPUT_GAMEPAD_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {XINPUT_GAMEPAD_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// Undoes the pads layer's negation: XInput's y up becomes SDL's y down, with -32768 mapped to
// 32767 because its negation does not fit in 16 bits.
Sint16 Flip(std::int16_t y) { return y == -32768 ? 32767 : static_cast<Sint16>(-y); }
// Virtual trigger axes span the full range: -32768 is released.
Sint16 TriggerAxis(std::uint8_t value) { return static_cast<Sint16>(-32768 + value * 65535 / 255); }
}

VirtualPad::VirtualPad()
{
    // Brings up the controller subsystem the way the pads layer does.
    XInputGetState(0, nullptr);
    // Zeroed first, so every field not set below is 0.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One axis per SDL controller axis, in SDL's order, so the axis indices passed to
    // SDL_JoystickSetVirtualAxis are the controller axis values.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.vendor_id = 0x045e;
    desc.product_id = 0x028e;
    // Every button up to the d-pad, Guide included, so SDL's generated mapping
    // numbers the joystick buttons exactly as the controller buttons.
    desc.button_mask = (1u << desc.nbuttons) - 1;
    // Marks every one of those axes as present.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Tarnwick test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    // A failed attach leaves m_pJoystick null, so IsAttached is false and every setter returns at
    // once.
    if (device < 0)
        return;
    m_pJoystick = SDL_JoystickOpen(device);
    if (!m_pJoystick)
    {
        // With no open handle the device would stay attached with nothing to detach it later, so
        // it is detached here.
        SDL_JoystickDetachVirtual(device);
        return;
    }
    m_Instance = SDL_JoystickInstanceID(Joystick(m_pJoystick));
    // Virtual axes start at 0, midway on the full trigger range, so both triggers are set to
    // released.
    SetTriggers(0, 0);
}

VirtualPad::~VirtualPad() { Detach(); }

void VirtualPad::Detach()
{
    // A second call, or a call after a failed attach, does nothing.
    if (!m_pJoystick)
        return;
    SDL_JoystickClose(Joystick(m_pJoystick));
    m_pJoystick = nullptr;
    // Device indices shift as pads come and go: find ours by instance.
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        if (SDL_JoystickGetDeviceInstanceID(device) == m_Instance)
        {
            SDL_JoystickDetachVirtual(device);
            break;
        }
    // Reset even if no device matched the instance.
    m_Instance = -1;
}

void VirtualPad::SetButtons(std::uint16_t xinputMask)
{
    // Bits outside the table are ignored. Each listed button is set up or down, so the call
    // replaces the whole button state.
    for (const ButtonBit& bit : ButtonBits)
        SetButton(bit.mask, (xinputMask & bit.mask) != 0);
}

void VirtualPad::SetButton(std::uint16_t xinputBit, bool down)
{
    if (!m_pJoystick)
        return;
    // xinputBit must be a single bit: a mask with several bits set matches no entry and changes
    // nothing.
    for (const ButtonBit& bit : ButtonBits)
        if (bit.mask == xinputBit)
            SDL_JoystickSetVirtualButton(Joystick(m_pJoystick), bit.button, down ? 1 : 0);
}

void VirtualPad::SetLeftStick(std::int16_t x, std::int16_t y)
{
    if (!m_pJoystick)
        return;
    SDL_JoystickSetVirtualAxis(Joystick(m_pJoystick), SDL_CONTROLLER_AXIS_LEFTX, x);
    // y is flipped so that the pads layer's own negation gives back the value passed in.
    SDL_JoystickSetVirtualAxis(Joystick(m_pJoystick), SDL_CONTROLLER_AXIS_LEFTY, Flip(y));
}

void VirtualPad::SetRightStick(std::int16_t x, std::int16_t y)
{
    if (!m_pJoystick)
        return;
    SDL_JoystickSetVirtualAxis(Joystick(m_pJoystick), SDL_CONTROLLER_AXIS_RIGHTX, x);
    SDL_JoystickSetVirtualAxis(Joystick(m_pJoystick), SDL_CONTROLLER_AXIS_RIGHTY, Flip(y));
}

void VirtualPad::SetTriggers(std::uint8_t left, std::uint8_t right)
{
    if (!m_pJoystick)
        return;
    SDL_JoystickSetVirtualAxis(Joystick(m_pJoystick), SDL_CONTROLLER_AXIS_TRIGGERLEFT, TriggerAxis(left));
    SDL_JoystickSetVirtualAxis(Joystick(m_pJoystick), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TriggerAxis(right));
}

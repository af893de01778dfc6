/*
 * Emulates XInput's polling calls over SDL game controllers. Every XInputGetState or
 * XInputGetStates call first runs Refresh. Refresh starts the subsystem once, updates SDL's
 * controller state, closes slots whose controller detached and adopts new controllers into free
 * slots; only then does ReadSlot sample a controller. The four slots live in one function-local
 * static Pads, which GamepadProcessEvent shares: it records button presses from the event pump as
 * a slot's tapped bits, and the next ReadSlot reports them. GamepadShutdown closes everything and
 * clears started, so the next read starts the subsystem again.
 */
#include "platform/input/Gamepad.h"

#include <SDL.h>
#include <array>
#include <cstring>

namespace
{
struct Slot
{
    SDL_GameController* pController = nullptr;
    // -1 while the slot is empty; AdoptNew only fills a slot for a non-negative instance ID.
    SDL_JoystickID instance = -1;
    // The state ReadSlot last returned. GamepadProcessEvent tests event buttons against it, and
    // any change from it bumps packet.
    XINPUT_GAMEPAD last;
    // Counts reads whose state differed from last, from 0 for each newly filled slot.
    std::uint32_t packet = 0;
    // Buttons that went down since the last read while they read as up
    // there: a press and release between two reads still reads down once.
    std::uint16_t tapped = 0;
};

struct Pads
{
    bool started = false;
    std::array<Slot, XUSER_MAX_COUNT> slots;
};

Pads& State()
{
    static Pads pads;
    return pads;
}

bool Start()
{
    Pads& pads = State();
    // Later calls return at once; a failed init leaves started false, so the next call tries
    // again.
    if (pads.started)
        return true;
    // XInput answers whether or not the window has focus; so must we (and an
    // unfocused window under a virtual display is the normal test case).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    pads.started = true;
    return true;
}

void FreeDetached()
{
    for (Slot& slot : State().slots)
    {
        // A detached controller's handle is closed and the slot reset to an empty Slot, which
        // frees the index for AdoptNew.
        if (slot.pController && !SDL_GameControllerGetAttached(slot.pController))
        {
            SDL_GameControllerClose(slot.pController);
            slot = Slot{};
        }
    }
}

bool Holds(SDL_JoystickID instance)
{
    for (const Slot& slot : State().slots)
        if (slot.pController && slot.instance == instance)
            return true;
    return false;
}

// New controllers take the lowest free slots, in SDL's device order.
void AdoptNew()
{
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device)
    {
        if (!SDL_IsGameController(device))
            continue;
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
        // A negative ID means the lookup failed, and a controller already in a slot is not opened
        // twice.
        if (instance < 0 || Holds(instance))
            continue;
        Slot* pFree = nullptr;
        for (Slot& slot : State().slots)
            if (!slot.pController)
            {
                pFree = &slot;
                break;
            }
        // With all four slots taken, the remaining devices wait for a slot to free on a later
        // refresh.
        if (!pFree)
            return;
        SDL_GameController* pController = SDL_GameControllerOpen(device);
        // A failed open leaves the slot free for the next device.
        if (!pController)
            continue;
        *pFree = Slot{};
        pFree->pController = pController;
        pFree->instance = instance;
    }
}

// Negating -32768 does not fit in 16 bits, so it maps to 32767; SDL's y of 1000 (down) becomes
// -1000 (up is positive).
std::int16_t NegateAxis(Sint16 value) { return value == -32768 ? 32767 : static_cast<std::int16_t>(-value); }

// Negative values read as released; 32767 gives 255, and 16384 gives 16384 * 255 / 32767 = 127.
std::uint8_t TriggerByte(Sint16 value) { return value <= 0 ? 0 : static_cast<std::uint8_t>(value * 255 / 32767); }

struct Bit
{
    SDL_GameControllerButton button;
    std::uint16_t mask;
};
constexpr Bit ButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
};

// Returns 0 for buttons outside the table (the guide button, for one), so such events tap nothing.
std::uint16_t ButtonMask(int button)
{
    for (const Bit& bit : ButtonBits)
        if (bit.button == button)
            return bit.mask;
    return 0;
}

XINPUT_GAMEPAD Read(SDL_GameController* pController)
{
    // Starts from the struct's zero initialisers, so only pressed buttons add bits.
    XINPUT_GAMEPAD pad;
    for (const Bit& bit : ButtonBits)
        if (SDL_GameControllerGetButton(pController, bit.button))
            pad.wButtons |= bit.mask;
    pad.bLeftTrigger = TriggerByte(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.bRightTrigger = TriggerByte(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    pad.sThumbLX = SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_LEFTX);
    pad.sThumbLY = NegateAxis(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_LEFTY));
    pad.sThumbRX = SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_RIGHTX);
    pad.sThumbRY = NegateAxis(SDL_GameControllerGetAxis(pController, SDL_CONTROLLER_AXIS_RIGHTY));
    return pad;
}

// SDL's view of the controllers brought up to date, and the slots with it.
bool Refresh()
{
    if (!Start())
        return false;
    // Reading controllers directly needs this update to pull fresh state when no event pump runs.
    SDL_GameControllerUpdate();
    FreeDetached();
    AdoptNew();
    return true;
}

std::uint32_t ReadSlot(std::uint32_t userIndex, XINPUT_STATE* pState)
{
    Slot& slot = State().slots[userIndex];
    if (!slot.pController)
        return ERROR_DEVICE_NOT_CONNECTED;
    XINPUT_GAMEPAD pad = Read(slot.pController);
    // Taps since the last read are reported once and then cleared, whatever the buttons read now.
    pad.wButtons |= slot.tapped;
    slot.tapped = 0;
    // A change in any button, trigger or axis counts as a new packet.
    if (std::memcmp(&pad, &slot.last, sizeof pad) != 0)
        ++slot.packet;
    slot.last = pad;
    // A null pState still consumes the taps and advances packet.
    if (pState)
    {
        pState->dwPacketNumber = slot.packet;
        pState->Gamepad = pad;
    }
    return ERROR_SUCCESS;
}
}

std::uint32_t XInputGetState(std::uint32_t userIndex, XINPUT_STATE* pState)
{
    // An index out of range returns before SDL is touched; a failed start reports every index as
    // not connected.
    if (userIndex >= XUSER_MAX_COUNT || !Refresh())
        return ERROR_DEVICE_NOT_CONNECTED;
    return ReadSlot(userIndex, pState);
}

void XInputGetStates(XINPUT_STATE* pStates, std::uint32_t* pResults)
{
    // One refresh serves all four reads; pStates and pResults must each hold XUSER_MAX_COUNT
    // entries.
    const bool started = Refresh();
    for (std::uint32_t i = 0; i < XUSER_MAX_COUNT; ++i)
        pResults[i] = started ? ReadSlot(i, pStates + i) : ERROR_DEVICE_NOT_CONNECTED;
}

void GamepadProcessEvent(const SDL_Event& event)
{
    // Only button-down events count, and only once the subsystem is up, since the slots are empty
    // before that.
    if (event.type != SDL_CONTROLLERBUTTONDOWN || !State().started)
        return;
    for (Slot& slot : State().slots)
    {
        // A button the last read already saw down was seen.
        const std::uint16_t mask = ButtonMask(event.cbutton.button);
        if (slot.pController && slot.instance == event.cbutton.which && !(slot.last.wButtons & mask))
            slot.tapped |= mask;
    }
}

void GamepadShutdown()
{
    Pads& pads = State();
    if (!pads.started)
        return;
    for (Slot& slot : pads.slots)
    {
        if (slot.pController)
            SDL_GameControllerClose(slot.pController);
        // Every slot is reset, so an instance ID from before shutdown matches no slot afterwards.
        slot = Slot{};
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    pads.started = false;
}

#pragma once
#include <cstdint>

// A software game controller for tests, attached through SDL's virtual
// joystick: the pads layer sees it like a real pad. Buttons take XInput masks
// (one bit at a time), sticks take XInput values (y up), triggers 0..255.
class VirtualPad final
{
public:
    VirtualPad();  // attaches; IsAttached tells whether SDL accepted it
    ~VirtualPad(); // detaches
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool IsAttached() const { return m_pJoystick != nullptr; }
    void Detach();

    void SetButtons(std::uint16_t xinputMask); // every button at once
    void SetButton(std::uint16_t xinputBit, bool down);
    void SetLeftStick(std::int16_t x, std::int16_t y);
    void SetRightStick(std::int16_t x, std::int16_t y);
    void SetTriggers(std::uint8_t left, std::uint8_t right);

private:
    void* m_pJoystick = nullptr;
    std::int32_t m_Instance = -1;
};

#pragma once
#include "engine/core/InputAction.h"
#include "platform/math/XMath.h"

#include <map>
#include <memory>

// Samples keyboard, mouse and pads once per frame and evaluates one scene's
// actions. The device state (key buffers, pads, mouse) is process-wide and
// shared by every scene's manager; the actions belong to this manager.
class InputManager final
{
public:
    InputManager();
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // False, keeping the existing action, when the id is taken.
    bool AddInputAction(InputAction action);
    // The stored action's result; false for an id never added.
    bool IsActionTriggered(int actionId) const;
    // Whether the action's key, mouse button or pad buttons read as down in
    // this update, whatever its trigger state: from the update a press is
    // first seen in, so a tap between two updates counts once. False for an
    // id never added.
    bool IsActionHeld(int actionId) const;
    const InputAction* GetInputAction(int actionId) const;
    std::size_t GetInputActionCount() const { return m_InputActions.size(); }
    // False when no action has that id.
    bool RemoveInputAction(int actionId);
    // Expires when this manager is destroyed: lets an action's owner, which
    // may outlive its scene's manager, tell whether there is one to remove
    // the action from.
    std::weak_ptr<const void> GetLifetime() const { return m_pLifetime; }

    void Update();

    bool IsKeyboardKeyDown(int key, bool previousFrame = false) const;
    bool IsMouseButtonDown(int button, bool previousFrame = false) const;
    // Where the cursor points in the picture, in its pixels at the settings'
    // size however large the window is (outside 0..size on the bars beside
    // a picture that does not fill the window), for what is drawn on screen.
    XMINT2 GetMousePosition() const;
    // Current minus previous sample, in window pixels: the hand's movement,
    // the same whatever size the window has.
    XMINT2 GetMouseMovement() const;
    // Each axis through the dead zone, -1..1; (0, 0) for a pad index outside
    // 0..3 and for a pad that is not connected.
    XMFLOAT2 GetThumbstickPosition(bool leftThumb = true, int playerIndex = 0) const;
    bool IsGamepadConnected(int playerIndex) const;

    // While false (the window has no focus), every key, button and pad reads
    // as released, the mouse does not move and no action triggers.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // While true, every update puts the cursor back to the window's centre.
    static void ForceMouseToCenter(bool force);
    // Replaces the stored cursor position (picture pixels, as
    // GetMousePosition), from which the next update measures the movement
    // (after the cursor was put somewhere on purpose).
    static void SetMousePosition(const XMINT2& position);
    // Puts the cursor, ours and the real pointer, in the middle of the
    // window; the jump is no movement.
    static void CentreMouse();
    // v inside (-deadZone, deadZone) gives 0; else v / 32768 below zero and
    // v / 32767 above.
    static float ApplyDeadZone(int value, int deadZone);
    // Back to the state before the first manager: tests only.
    static void ResetDeviceState();

private:
    bool IsTriggered(const InputAction& action) const;
    void ReleaseEverything();

    std::map<int, InputAction> m_InputActions;
    std::shared_ptr<const void> m_pLifetime = std::make_shared<char>();
};

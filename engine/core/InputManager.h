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
    // Client pixels of the current sample, and current minus previous.
    XMINT2 GetMousePosition() const;
    XMINT2 GetMouseMovement() const;
    // Each axis through the dead zone, -1..1; (0, 0) for a pad index outside
    // 0..3 and for a pad that is not connected.
    XMFLOAT2 GetThumbstickPosition(bool leftThumb = true, int playerIndex = 0) const;
    bool IsGamepadConnected(int playerIndex) const;

    // While false (the window has no focus), every key, button and pad reads
    // as released, the mouse does not move and no action triggers.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // While true, every update puts the cursor back to the client centre.
    static void ForceMouseToCenter(bool force);
    // Replaces the stored cursor position, from which the next update
    // measures the movement (after the cursor was put somewhere on purpose).
    static void SetMousePosition(const XMINT2& position);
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

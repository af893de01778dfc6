#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/components/EventComponent.h"

#include <cstdint>
#include <memory>

class InputManager;

// Fires Event in the frame its key, mouse button or pad-0 buttons go down,
// through an input action it registers with the scene's input manager. The
// action goes with the component.
class InputKeyEvent final : public BaseComponent
{
public:
    // The player character's own actions.
    static constexpr int FirstFreeActionId = 6;
    // Draws before a taken id is accepted.
    static constexpr int MaxActionIdDraws = 64;

    InputKeyEvent() = default;
    ~InputKeyEvent() override;

    void Initialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    PointerReference<EventComponent> Event;
    int KeyboardKey = -1;
    int MouseKey = -1;
    // XInput button mask of pad 0; the low 16 bits count.
    std::uint32_t GamepadKey = 0;
    int ActionID = 0;

private:
    // The manager that took this component's action, while it lives, and
    // the id it took it under.
    InputManager* m_pInput = nullptr;
    std::weak_ptr<const void> m_InputLifetime;
    int m_RegisteredId = 0;
};

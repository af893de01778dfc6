#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/events/EventComponent.h"

#include <cstdint>

// Fires Event in the frame its key, mouse button or pad-0 buttons go down,
// through an input action it registers with the scene's input manager.
class InputKeyEvent final : public BaseComponent
{
public:
    // The player character's own actions.
    static constexpr int FirstFreeActionId = 6;
    // Draws before a taken id is accepted.
    static constexpr int MaxActionIdDraws = 64;

    InputKeyEvent() = default;

    void Initialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;

    PointerReference<EventComponent> Event;
    int KeyboardKey = -1;
    int MouseKey = -1;
    // XInput button mask of pad 0; the low 16 bits count.
    std::uint32_t GamepadKey = 0;
    int ActionID = 0;
};

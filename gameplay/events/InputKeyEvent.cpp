#include "gameplay/events/InputKeyEvent.h"

#include "engine/core/GameRandom.h"
#include "engine/core/InputManager.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/EventComponent.h"

InputKeyEvent::~InputKeyEvent()
{
    // The scene (and its manager) may be gone before its objects are.
    if (m_pInput && !m_InputLifetime.expired())
        m_pInput->RemoveInputAction(m_RegisteredId);
}

void InputKeyEvent::Initialize(const SceneContext& context)
{
    if (!context.pInput)
        return;
    const InputAction action(0, InputTriggerState::Pressed, KeyboardKey, MouseKey,
                             static_cast<std::uint16_t>(GamepadKey & 0xFFFF), 0);
    // A random id that is already taken (the player's, or an action an
    // earlier level left behind) would share that action and its bindings:
    // the event would fire with the player's movement keys, or not on its
    // own key. Draw again; only a manager that is nearly full falls back to
    // sharing.
    for (int draw = 0; draw < MaxActionIdDraws; ++draw)
    {
        ActionID = GameRandom::Next();
        if (ActionID < FirstFreeActionId)
            continue;
        InputAction mine = action;
        mine.ActionID = ActionID;
        if (context.pInput->AddInputAction(mine))
        {
            m_pInput = context.pInput;
            m_InputLifetime = context.pInput->GetLifetime();
            m_RegisteredId = ActionID;
            return;
        }
    }
}

void InputKeyEvent::Update(const SceneContext& context)
{
    if (context.pInput && context.pInput->IsActionTriggered(ActionID) && Event.IsValid())
        Event->Activate();
}

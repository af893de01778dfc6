#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/components/EventComponent.h"

// Fires Event when the game's window loses the keyboard focus (the player
// switched to another program, or minimised the game): a level wires it to
// its pause, as desktop games pause when they are left. Only a loss seen
// while this component runs counts; a level that starts without the focus
// plays on.
class OnFocusLostEvent final : public BaseComponent
{
public:
    OnFocusLostEvent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<EventComponent> Event;

private:
    bool m_HadFocus = false;
    bool m_Started = false;
};

#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/components/EventComponent.h"

// Fires Event when the current game state's paused flag turns on
// (EventOnPause), off (EventOnUnpause), or both.
class OnPauseEvent final : public BaseComponent
{
public:
    OnPauseEvent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<EventComponent> Event;
    bool EventOnPause = true;
    bool EventOnUnpause = false;
    bool WasPaused = false;
};

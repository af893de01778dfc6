#pragma once
#include "gameplay/components/EventComponent.h"

// Stops (SetPaused) or starts the timer of the owner's scene, then the
// chain. While the timer stands still every frame's elapsed time is 0.
class EventPause final : public EventComponent
{
public:
    EventPause() = default;

    void Activate() override;

    PointerReference<EventComponent> ChainEvent;
    bool SetPaused = true;
};

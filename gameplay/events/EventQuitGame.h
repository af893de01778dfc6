#pragma once
#include "gameplay/components/EventComponent.h"

// Tells the main window it is destroyed, which posts the quit message: the
// main loop ends after this frame. The chain still runs in full first.
class EventQuitGame final : public EventComponent
{
public:
    EventQuitGame() = default;

    void Activate() override;

    PointerReference<EventComponent> ChainEvent;
};

#pragma once
#include "gameplay/components/EventComponent.h"

// Pauses (PauseMusic) or resumes every sound through the master group, then
// the chain.
class EventPauseMusic final : public EventComponent
{
public:
    EventPauseMusic() = default;

    void Activate() override;

    PointerReference<EventComponent> ChainEvent;
    bool PauseMusic = false;
};

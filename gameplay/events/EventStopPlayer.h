#pragma once
#include "gameplay/components/EventComponent.h"

// Takes the player's controls away (Stop) or gives them back, through the
// current game state, then the chain. A stopped player still falls and
// brakes, so it comes to rest where it is: at a level's goal, the keys held
// on must not carry it past the goal before the next level loads.
class EventStopPlayer final : public EventComponent
{
public:
    EventStopPlayer() = default;

    void Activate() override;

    PointerReference<EventComponent> ChainEvent;
    bool Stop = true;
};

#pragma once
#include "gameplay/components/EventComponent.h"

// One more point in the current game state (unsigned, wrapping at
// 2^32); nothing without a current game state. No chain.
class EventAddPoint final : public EventComponent
{
public:
    EventAddPoint() = default;

    void Activate() override;
};

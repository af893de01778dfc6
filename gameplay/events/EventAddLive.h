#pragma once
#include "gameplay/components/EventComponent.h"

// One more life in the current game state (unsigned, wrapping at
// 2^32); nothing without a current game state. No chain.
class EventAddLive final : public EventComponent
{
public:
    EventAddLive() = default;

    void Activate() override;
};

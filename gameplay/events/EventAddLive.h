#pragma once
#include "gameplay/components/EventComponent.h"

// One more life in the current game state, none past GameState::MaxLives
// (a count below zero, after a death at 0, goes up through the wrap at
// 2^32); nothing without a current game state. No chain.
class EventAddLive final : public EventComponent
{
public:
    EventAddLive() = default;

    void Activate() override;
};

#pragma once
#include "gameplay/components/EventComponent.h"
#include "platform/math/XMath.h"

// Moves the own object by MoveDistance (local position; refused with the
// transform's warning on a static body), then the chain.
class EventMoveObject final : public EventComponent
{
public:
    EventMoveObject() = default;

    void Activate() override;

    PointerReference<EventComponent> ChainEvent;
    XMFLOAT3 MoveDistance{0, 0, 0};
};

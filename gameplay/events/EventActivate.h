#pragma once
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/EventComponent.h"

// Switches the object of ActivateObject on or off, then the chain. Without a
// live ActivateObject nothing happens, the chain included.
class EventActivate final : public EventComponent
{
public:
    EventActivate() = default;

    void Activate() override;

    PointerReference<TransformComponent> ActivateObject;
    PointerReference<EventComponent> ChainEvent;
    // The active flag given to the object ("Activate" in files).
    bool ActiveFlag = false;
};

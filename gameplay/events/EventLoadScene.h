#pragma once
#include "gameplay/components/EventComponent.h"

#include <string>

// Asks the owner's file scene to load SceneName (carried out by the scene's
// update once its reload guard allows; anything but an existing ".json" file
// is refused silently), then the chain, in the same frame.
class EventLoadScene final : public EventComponent
{
public:
    EventLoadScene() = default;

    void Activate() override;

    PointerReference<EventComponent> ChainEvent;
    std::wstring SceneName = L"Resources/Scenes/";
};

#pragma once
#include "gameplay/components/EventComponent.h"

#include <string>

// Asks the owner's file scene to load SceneName (carried out by the scene's
// update once its reload guard allows), then the chain, in the same frame. A
// level that cannot be read is not asked for, with a warning naming it and
// why, once per load: the current level goes on.
class EventLoadScene final : public EventComponent
{
public:
    EventLoadScene() = default;

    void Activate() override;

    PointerReference<EventComponent> ChainEvent;
    std::wstring SceneName = L"Resources/Scenes/";
};

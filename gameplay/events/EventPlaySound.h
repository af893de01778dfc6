#pragma once
#include "engine/sound/SoundComponent.h"
#include "gameplay/components/EventComponent.h"

// Plays the sound of the Sound component from its start on a new channel
// (the component's previous channel is stopped first), at the component's
// volume. Nothing for an invalid component or one without a sound. No chain.
class EventPlaySound final : public EventComponent
{
public:
    EventPlaySound() = default;

    void Activate() override;

    PointerReference<SoundComponent> Sound;
};

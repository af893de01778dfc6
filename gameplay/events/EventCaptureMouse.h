#pragma once
#include "gameplay/components/EventComponent.h"

// Capture: the input manager recentres the cursor every update, the cursor
// jumps to the client centre and is hidden. Release: recentring off, the
// cursor's display count raised once. No chain.
class EventCaptureMouse final : public EventComponent
{
public:
    EventCaptureMouse() = default;

    void Activate() override;

    bool Capture = true;
};

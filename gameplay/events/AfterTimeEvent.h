#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/components/EventComponent.h"

// Fires Event once Timer (scene time, starting at the file's "StartTime")
// reaches EventTime; then either counts on for the next period (Repeat) or
// removes its whole object.
class AfterTimeEvent final : public BaseComponent
{
public:
    AfterTimeEvent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<EventComponent> Event;
    float EventTime = 1.0f;
    float Timer = 0.0f;
    bool Repeat = false;
};

/*
 * Counts scene time each update and fires Event once the count reaches EventTime.
 */
#include "gameplay/events/AfterTimeEvent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/OwnerScene.h"

void AfterTimeEvent::Update(const SceneContext& context)
{
    // Without a game timer the count stands still.
    Timer += context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    if (EventTime > Timer)
        return;
    if (Event.IsValid())
        Event->Activate();
    // For example, with EventTime 2 and Timer 2.5, 0.5 carries over to the next period.
    if (Repeat)
    {
        // Once per frame, even when the frame spans several periods.
        Timer -= EventTime;
        return;
    }
    RemoveFromScene(m_pGameObject);
}

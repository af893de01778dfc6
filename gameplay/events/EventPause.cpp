/*
 * Stops or starts the game timer of the scene that owns this event, then runs the chain.
 */
#include "gameplay/events/EventPause.h"

#include "engine/core/GameTimer.h"
#include "gameplay/components/OwnerScene.h"

void EventPause::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    // With no owner scene or no timer, only the chain runs.
    if (GameScene* pScene = OwnerScene(*this))
    {
        if (GameTimer* pTimer = pScene->GetSceneContext().pGameTime)
        {
            if (SetPaused)
                pTimer->Stop();
            else
                pTimer->Start();
        }
    }
    RunChain(ChainEvent);
}

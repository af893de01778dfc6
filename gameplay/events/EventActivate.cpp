/*
 * Applies ActiveFlag to the game object of ActivateObject, then runs the chain.
 */
#include "gameplay/events/EventActivate.h"

#include "engine/scene/GameObject.h"

void EventActivate::Activate()
{
    Activation activation(*this);
    if (!activation || !ActivateObject.IsValid())
        return;
    // A transform without a game object skips only the switch.
    if (GameObject* pObject = ActivateObject->GetGameObject())
        pObject->SetActive(ActiveFlag);
    RunChain(ChainEvent);
}

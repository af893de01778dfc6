/*
 * Activates a chained action only when its reference is valid.
 */
#include "gameplay/components/EventComponent.h"

void EventComponent::RunChain(const PointerReference<EventComponent>& chain)
{
    if (chain.IsValid())
        chain->Activate();
}

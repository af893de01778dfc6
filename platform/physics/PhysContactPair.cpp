/*
 * Copies at most capacity of the pair's contact points into pOut and returns how many it copied.
 */
#include "platform/physics/PhysSimulationEventCallback.h"

uint32_t PhysContactPair::ExtractContacts(PhysContactPairPoint* pOut, uint32_t capacity) const
{
    const uint32_t n = contactCount < capacity ? contactCount : capacity;
    for (uint32_t i = 0; i < n; ++i)
        pOut[i] = points[i];
    return n;
}

/*
 * Applies the collision-group pair rule and the scene-query word test to plain bit masks.
 */
#include "platform/physics/PhysFilter.h"

PhysPairKind PhysFilterPair(bool triggerA, const PhysFilterData& a, bool triggerB, const PhysFilterData& b)
{
    // Example: a = {group 2, ignore 0}, b = {group 4, ignore 2}: a's group lies within b's ignore
    // mask, so the pair is suppressed.
    if ((a.word0 & b.word1) == a.word0 || (a.word1 & b.word0) == b.word0)
        return PhysPairKind::Suppressed;
    if (triggerA || triggerB)
        return PhysPairKind::Trigger;
    return (a.word0 & b.word0) != 0 ? PhysPairKind::ContactReported : PhysPairKind::Contact;
}

bool PhysQueryPasses(const PhysFilterData& q, const PhysFilterData& s)
{
    if ((q.word0 | q.word1 | q.word2 | q.word3) == 0)
        return true;
    return ((q.word0 & s.word0) | (q.word1 & s.word1) | (q.word2 & s.word2) | (q.word3 & s.word3)) != 0;
}

#pragma once
#include "platform/physics/PhysTypes.h"

// The game's collision-group rule. Filter data is {group, ignore, 0, 0}.
// A pair is suppressed when every group bit of one side lies in the other
// side's ignore mask (so group 0 collides with nothing). Otherwise a pair with
// a trigger gets trigger reports; any other pair collides and reports touch
// found/lost only when the two group masks share a bit.
enum class PhysPairKind
{
    Suppressed,
    Trigger,
    Contact,         // solved, no touch reports
    ContactReported, // solved, touch found/lost reported
};

PhysPairKind PhysFilterPair(bool triggerA, const PhysFilterData& a, bool triggerB, const PhysFilterData& b);

// Scene-query word filter: all query words zero pass everything; otherwise a
// shape passes when any query word shares a bit with the shape's word.
bool PhysQueryPasses(const PhysFilterData& query, const PhysFilterData& shapeQueryData);

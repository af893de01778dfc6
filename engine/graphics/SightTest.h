#pragma once
#include "platform/math/XMath.h"

// Whether a model stands between a camera's eye and what the camera keeps
// in sight: the lines from the eye to a few points inside the subject's box
// (its middle, above and below it clear of the ground it stands on, and to
// its four sides).
namespace sight
{
// The points that the eye must see, inside the box (centre, half extents).
constexpr int TargetCount = 7;
void Targets(const XMFLOAT3& centre, const XMFLOAT3& extents, XMFLOAT3 (&targets)[TargetCount]);

// True when the segment from a to b crosses the box, with the box not
// holding both ends (a box round the eye and the subject, as a sky dome
// is, hides neither).
bool SegmentCrossesBox(const XMFLOAT3& a, const XMFLOAT3& b, const XMFLOAT3& centre, const XMFLOAT3& extents);

// True when a local box (a mesh's bounds) under a world matrix (row
// vectors) lies across a line from the eye to one of the targets: first
// the box's world bounds, then the box itself, in its own space.
bool BoxBlocksSight(const XMFLOAT3& centre, const XMFLOAT3& extents, const XMFLOAT4X4& world,
                    const XMFLOAT3& worldCentre, const XMFLOAT3& worldExtents, const XMFLOAT3& eye,
                    const XMFLOAT3 (&targets)[TargetCount]);
}

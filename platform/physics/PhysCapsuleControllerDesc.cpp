/*
 * Checks a capsule controller description: positive radius, height and contact offset,
 * non-negative step offset, slope limit within 0 to 1, finite position and non-zero up Y.
 */
#include "platform/physics/PhysControllerTypes.h"

#include <cmath>

bool PhysCapsuleControllerDesc::IsValid() const
{
    auto finite = [](double v) { return std::isfinite(v); };
    return radius > 0.0f && height > 0.0f && stepOffset >= 0.0f && contactOffset > 0.0f && slopeLimit >= 0.0f &&
           slopeLimit <= 1.0f && finite(position.x) && finite(position.y) && finite(position.z) &&
           std::fabs(upDirection.y) > 0.0f;
}

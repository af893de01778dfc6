/*
 * Builds a convex mesh from a flat xyz float list, refusing with a report any list under four
 * points or not a whole number of points.
 */
#include "platform/physics/PhysConvexMesh.h"

#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysTypes.h"

PhysConvexMesh* PhysConvexMesh::Create(std::vector<float> points)
{
    if (points.size() < 12 || points.size() % 3 != 0)
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter, "convex mesh: needs at least four points");
        return nullptr;
    }
    auto* pMesh = new PhysConvexMesh();
    pMesh->m_Points = std::move(points);
    return pMesh;
}

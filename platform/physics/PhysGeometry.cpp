/*
 * Builds tagged PhysGeometry values, each factory setting the type and only the fields that type
 * reads, and checks them by type. IsValid refuses non-finite or non-positive sizes and scales,
 * missing meshes and the Invalid type.
 */
#include "platform/physics/PhysGeometry.h"

#include <cmath>

PhysGeometry PhysGeometry::Box(const PhysVec3& halfExtents)
{
    PhysGeometry g;
    g.type = PhysGeometryType::Box;
    g.halfExtents = halfExtents;
    return g;
}

PhysGeometry PhysGeometry::Sphere(float radius)
{
    PhysGeometry g;
    g.type = PhysGeometryType::Sphere;
    g.radius = radius;
    return g;
}

PhysGeometry PhysGeometry::Capsule(float radius, float halfHeight)
{
    PhysGeometry g;
    g.type = PhysGeometryType::Capsule;
    g.radius = radius;
    g.halfHeight = halfHeight;
    return g;
}

PhysGeometry PhysGeometry::Convex(std::shared_ptr<PhysConvexMesh> mesh, const PhysVec3& scale)
{
    PhysGeometry g;
    g.type = PhysGeometryType::ConvexMesh;
    g.convexMesh = std::move(mesh);
    g.scale = scale;
    return g;
}

PhysGeometry PhysGeometry::Triangles(std::shared_ptr<PhysTriangleMesh> mesh, const PhysVec3& scale)
{
    PhysGeometry g;
    g.type = PhysGeometryType::TriangleMesh;
    g.triangleMesh = std::move(mesh);
    g.scale = scale;
    return g;
}

bool PhysGeometry::IsValid() const
{
    // isfinite is needed because infinity passes v > 0; NaN already fails it.
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    auto positiveScale = [&] { return positive(scale.x) && positive(scale.y) && positive(scale.z); };
    switch (type)
    {
    case PhysGeometryType::Box: return positive(halfExtents.x) && positive(halfExtents.y) && positive(halfExtents.z);
    case PhysGeometryType::Sphere: return positive(radius);
    // A zero half height is accepted, leaving the two caps meeting as a sphere.
    case PhysGeometryType::Capsule: return positive(radius) && std::isfinite(halfHeight) && halfHeight >= 0.0f;
    // Mesh contents are not inspected here, only that a mesh is present and the scale is positive.
    case PhysGeometryType::ConvexMesh: return convexMesh != nullptr && positiveScale();
    case PhysGeometryType::TriangleMesh: return triangleMesh != nullptr && positiveScale();
    default: return false;
    }
}

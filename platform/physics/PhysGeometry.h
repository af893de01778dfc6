#pragma once
#include "platform/physics/PhysTypes.h"

#include <memory>

class PhysTriangleMesh;
class PhysConvexMesh;

enum class PhysGeometryType
{
    Invalid,
    Box,
    Sphere,
    Capsule, // along the local X axis: radius and half the distance between the cap centres
    ConvexMesh,
    TriangleMesh,
};

// A shape's geometry by value; meshes are shared.
struct PhysGeometry
{
    PhysGeometryType type = PhysGeometryType::Invalid;
    PhysVec3 halfExtents{};
    float radius = 0.0f;
    float halfHeight = 0.0f;
    PhysVec3 scale{1.0f, 1.0f, 1.0f};
    std::shared_ptr<PhysConvexMesh> convexMesh;
    std::shared_ptr<PhysTriangleMesh> triangleMesh;

    static PhysGeometry Box(const PhysVec3& halfExtents);
    static PhysGeometry Sphere(float radius);
    static PhysGeometry Capsule(float radius, float halfHeight);
    static PhysGeometry Convex(std::shared_ptr<PhysConvexMesh> mesh, const PhysVec3& scale = {1.0f, 1.0f, 1.0f});
    static PhysGeometry Triangles(std::shared_ptr<PhysTriangleMesh> mesh, const PhysVec3& scale = {1.0f, 1.0f, 1.0f});

    bool IsValid() const;
};

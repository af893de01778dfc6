#pragma once
#include "engine/content/SharedContentLoader.h"

class PhysConvexMesh;

// Convex hulls for physics: the points of a .twpt file's vertices. Shared
// with the shapes made from them, like the triangle meshes.
class PxConvexMeshLoader : public SharedContentLoader<PhysConvexMesh>
{
public:
    PxConvexMeshLoader() : SharedContentLoader<PhysConvexMesh>("physics convex mesh") {}

protected:
    std::unique_ptr<PhysConvexMesh> Create(const std::wstring& path) override;
};

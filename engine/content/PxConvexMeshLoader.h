#pragma once
#include "engine/content/ContentLoader.h"

class PhysConvexMesh;

// Convex hulls for physics: the points of a .twpt file's vertices. Kept, like
// the triangle meshes, until the process ends.
class PxConvexMeshLoader final : public ContentLoader<PhysConvexMesh>
{
protected:
    PhysConvexMesh* LoadContent(const std::wstring& path) override;
    void Destroy(PhysConvexMesh*) override {}
};

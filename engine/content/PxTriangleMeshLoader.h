#pragma once
#include "engine/content/ContentLoader.h"

class PhysTriangleMesh;

// Triangle meshes for physics from .twpt files (tools/twpt_cook). Reasons for
// a refused file go through the physics error report, as the physics
// library's own would. Meshes are never destroyed by the cache: shapes made
// from them may outlive it, so they live until the process ends.
class PxTriangleMeshLoader final : public ContentLoader<PhysTriangleMesh>
{
protected:
    PhysTriangleMesh* LoadContent(const std::wstring& path) override;
    void Destroy(PhysTriangleMesh*) override {}
};

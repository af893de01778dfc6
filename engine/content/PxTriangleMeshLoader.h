#pragma once
#include "engine/content/SharedContentLoader.h"

class PhysTriangleMesh;

// Triangle meshes for physics from .twpt files (tools/twpt_cook). Reasons for
// a refused file go through the physics error report, as the physics
// library's own would. Shapes share the meshes with the cache
// (ContentManager::LoadShared), so a mesh lives until its last shape is gone.
class PxTriangleMeshLoader : public SharedContentLoader<PhysTriangleMesh>
{
public:
    PxTriangleMeshLoader() : SharedContentLoader<PhysTriangleMesh>("physics triangle mesh") {}

protected:
    std::unique_ptr<PhysTriangleMesh> Create(const std::wstring& path) override;
};

/*
 * Registers the triangle-mesh and convex-mesh loaders with ContentManager, writes physics mesh
 * files into a temporary folder and checks caching, sharing and release. A valid file is cached,
 * so a second Load returns the same mesh, and the same path also yields a convex hull. A refused
 * file gives null from Load and LoadShared. After Release, a mesh still held by a shared_ptr stays
 * usable, while an unheld hull is freed.
 */
#include "engine/content/ContentManager.h"
#include "engine/content/PxConvexMeshLoader.h"
#include "engine/content/PxTriangleMeshLoader.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/TwptFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

TEST(PhysicsMeshLoaders, LoadOnceAndStayWhileShared)
{
    TempFolder folder;
    ContentManager::AddLoader(new PxTriangleMeshLoader);
    ContentManager::AddLoader(new PxConvexMeshLoader);
    // The six indices are read as the two triangles that GetNbTriangles reports below.
    ASSERT_TRUE(folder.Write("ramp.twpt", TwptFile::Write({0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1}, {0, 2, 1, 1, 2, 3})));
    const std::wstring path = (folder.Path() / "ramp.twpt").wstring();
    PhysTriangleMesh* pMesh = ContentManager::Load<PhysTriangleMesh>(path);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(ContentManager::Load<PhysTriangleMesh>(path), pMesh);
    EXPECT_EQ(pMesh->GetNbTriangles(), 2u);
    PhysConvexMesh* pHull = ContentManager::Load<PhysConvexMesh>(path);
    ASSERT_NE(pHull, nullptr);
    EXPECT_EQ(pHull->GetPoints().size(), 12u);

    LogCapture log;
    ASSERT_TRUE(
        folder.Write("bad.twpt", std::vector<std::uint8_t>{'T', 'W', 'P', 'T', 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    const std::wstring bad = (folder.Path() / "bad.twpt").wstring();
    EXPECT_EQ(ContentManager::Load<PhysTriangleMesh>(bad), nullptr);
    EXPECT_EQ(ContentManager::LoadShared<PhysTriangleMesh>(bad), nullptr);
    // The refused path leaves no entry: the cache still holds only the good mesh.
    EXPECT_EQ(ContentLoader<PhysTriangleMesh>::GetCacheSize(), 1u);

    // A share is the cached mesh; only items of the loader are shared.
    std::shared_ptr<PhysTriangleMesh> shared = ContentManager::LoadShared<PhysTriangleMesh>(path);
    EXPECT_EQ(shared.get(), pMesh);
    EXPECT_EQ(SharedContentLoader<PhysTriangleMesh>::Share(nullptr), nullptr);
    const std::weak_ptr<PhysConvexMesh> hull = ContentManager::LoadShared<PhysConvexMesh>(path);
    EXPECT_FALSE(hull.expired());

    // Released content lets go of its meshes: one still shared stays whole
    // until its last holder goes, the others are freed.
    ContentManager::Release();
    EXPECT_EQ(ContentLoader<PhysTriangleMesh>::GetCacheSize(), 0u);
    EXPECT_EQ(shared->GetNbTriangles(), 2u);
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_TRUE(hull.expired());
}

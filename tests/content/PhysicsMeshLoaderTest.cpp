#include "engine/content/ContentManager.h"
#include "engine/content/PxConvexMeshLoader.h"
#include "engine/content/PxTriangleMeshLoader.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/TwptFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
std::wstring WriteFile(const char* name, const std::vector<std::uint8_t>& bytes)
{
    TempFolder::OfProgram().Write(name, bytes);
    return (TempFolder::OfProgram().Path() / name).wstring();
}
}

TEST(PhysicsMeshLoaders, LoadOnceAndOutliveTheCache)
{
    ContentManager::AddLoader(new PxTriangleMeshLoader);
    ContentManager::AddLoader(new PxConvexMeshLoader);
    const std::wstring path = WriteFile("ramp.twpt", TwptFile::Write({0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1}, {0, 2, 1, 1, 2, 3}));
    PhysTriangleMesh* pMesh = ContentManager::Load<PhysTriangleMesh>(path);
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(ContentManager::Load<PhysTriangleMesh>(path), pMesh);
    EXPECT_EQ(pMesh->GetNbTriangles(), 2u);
    PhysConvexMesh* pHull = ContentManager::Load<PhysConvexMesh>(path);
    ASSERT_NE(pHull, nullptr);
    EXPECT_EQ(pHull->GetPoints().size(), 12u);

    const std::wstring bad = WriteFile("bad.twpt", {'T', 'W', 'P', 'T', 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(ContentManager::Load<PhysTriangleMesh>(bad), nullptr);
    EXPECT_EQ(ContentLoader<PhysTriangleMesh>::GetCacheSize(), 1u);

    // Shapes may still use the mesh after the content is released.
    ContentManager::Release();
    EXPECT_EQ(ContentLoader<PhysTriangleMesh>::GetCacheSize(), 0u);
    EXPECT_EQ(pMesh->GetNbTriangles(), 2u);
}

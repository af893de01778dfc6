#include "engine/content/PxConvexMeshLoader.h"
#include "engine/content/PxTriangleMeshLoader.h"

#include "engine/content/ContentPath.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysTypes.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/TwptFile.h"
#include "platform/strings/WideString.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
// Physics meshes outlive the content cache (shapes keep pointing at them);
// they are freed with the process, after every scene is gone.
template <class T>
T* Keep(T* pMesh)
{
    static std::vector<std::unique_ptr<T>> kept;
    if (pMesh)
        kept.emplace_back(pMesh);
    return pMesh;
}

bool ReadFile(const std::wstring& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream stream(ToFileSystemPath(path), std::ios::binary);
    if (!stream.is_open() || !IsRegularFile(path))
    {
        const std::string message = "Cannot open the physics mesh file " + ToUtf8(path);
        PHYS_REPORT(PhysErrorCode::InvalidParameter, message.c_str());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return true;
}

void Report(const std::wstring& path, const std::string& error)
{
    const std::string message = ToUtf8(path) + ": " + error;
    PHYS_REPORT(PhysErrorCode::InvalidParameter, message.c_str());
}
}

PhysTriangleMesh* PxTriangleMeshLoader::LoadContent(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes))
        return nullptr;
    std::string error;
    PhysTriangleMesh* pMesh = TwptFile::CreateMesh(bytes.data(), bytes.size(), error);
    if (!pMesh)
        Report(path, error);
    return Keep(pMesh);
}

PhysConvexMesh* PxConvexMeshLoader::LoadContent(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes))
        return nullptr;
    std::string error;
    TwptFile::Mesh mesh;
    if (!TwptFile::Read(bytes.data(), bytes.size(), mesh, error))
    {
        Report(path, error);
        return nullptr;
    }
    return Keep(PhysConvexMesh::Create(std::move(mesh.vertices)));
}

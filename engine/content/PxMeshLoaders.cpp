/*
 * Builds physics triangle meshes and convex hulls from .twpt files. Both loaders read the whole
 * file into memory and pass the bytes to TwptFile. Any failure is reported with the file's path
 * through the physics error report, and the loader then returns null. The triangle loader lets
 * TwptFile build the mesh. The convex loader only parses the file and builds a hull from the
 * parsed vertices.
 */
#include "engine/content/ContentPath.h"
#include "engine/content/PxConvexMeshLoader.h"
#include "engine/content/PxTriangleMeshLoader.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/PhysTypes.h"
#include "platform/physics/TwptFile.h"
#include "platform/strings/WideString.h"

#include <memory>
#include <vector>

namespace
{
bool ReadFile(const std::wstring& path, std::vector<std::uint8_t>& bytes)
{
    // Any status other than Ok is reported with RegularFile's text for it, and the caller gets
    // false with nothing to parse.
    const RegularFile::Status status = ReadContentFile(path, RegularFile::BinaryLimit, bytes);
    if (status != RegularFile::Status::Ok)
    {
        const std::string message = "Cannot open the physics mesh file " + ToUtf8(path) + ": " +
                                    RegularFile::StatusText(status, ToFileSystemPath(path));
        PHYS_REPORT(PhysErrorCode::InvalidParameter, message.c_str());
        return false;
    }
    return true;
}

void Report(const std::wstring& path, const std::string& error)
{
    // Puts the path before TwptFile's reason, since that reason alone does not say which file was
    // refused.
    const std::string message = ToUtf8(path) + ": " + error;
    PHYS_REPORT(PhysErrorCode::InvalidParameter, message.c_str());
}
}

std::unique_ptr<PhysTriangleMesh> PxTriangleMeshLoader::Create(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes))
        return nullptr;
    std::string error;
    // When CreateMesh gives null, the reason comes back in error, which is reported before the
    // null is returned.
    std::unique_ptr<PhysTriangleMesh> pMesh(TwptFile::CreateMesh(bytes.data(), bytes.size(), error));
    if (!pMesh)
        Report(path, error);
    return pMesh;
}

std::unique_ptr<PhysConvexMesh> PxConvexMeshLoader::Create(const std::wstring& path)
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
    // Only the parsed vertices are used, moved into the hull. A null from PhysConvexMesh::Create
    // is returned without a report here.
    return std::unique_ptr<PhysConvexMesh>(PhysConvexMesh::Create(std::move(mesh.vertices)));
}

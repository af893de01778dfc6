/*
 * Reads, validates and writes the .twpt triangle-mesh layout and turns a loaded file into a
 * PhysTriangleMesh. Read checks the bytes in an order where each check makes the next read safe,
 * and fills the caller's mesh only when every check passes. CreateMesh chains Read into
 * PhysTriangleMesh::Create, and Write emits the same layout without checking its input.
 */
#include "platform/physics/TwptFile.h"

#include "platform/physics/PhysTriangleMesh.h"

#include <bit>
#include <cmath>
#include <cstring>

// Positions are copied as raw floats.
static_assert(std::endian::native == std::endian::little, "the .twpt reader assumes a little-endian host");

namespace
{
uint32_t ReadU32(const uint8_t* p)
{
    // The value is assembled least significant byte first, so bytes 01 00 00 00 give 1 whatever
    // the host order.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}

bool TwptFile::Read(const void* pData, std::size_t size, Mesh& mesh, std::string& error)
{
    const auto* p = static_cast<const uint8_t*>(pData);
    if (!p || size < 4)
    {
        error = "too short for a .twpt file";
        return false;
    }
    // Files from another library are told apart by their first three bytes before the magic check,
    // so they get a re-cook hint instead of a bad-magic message.
    if (std::memcmp(p, "NXS", 3) == 0)
    {
        error = "cooked by another physics library; re-cook the source mesh with tools/twpt_cook";
        return false;
    }
    if (std::memcmp(p, Magic, 4) != 0)
    {
        error = "not a .twpt file (bad magic); cook it with tools/twpt_cook";
        return false;
    }
    // The header length is checked only after the magic, so a short file with the wrong magic
    // reports bad magic.
    if (size < HeaderSize)
    {
        error = "truncated header";
        return false;
    }
    const uint32_t version = ReadU32(p + 4);
    if (version != Version)
    {
        error = "unsupported version " + std::to_string(version) + "; re-cook it with tools/twpt_cook";
        return false;
    }
    const uint64_t vertexCount = ReadU32(p + 8);
    const uint64_t triangleCount = ReadU32(p + 12);
    if (vertexCount < 3 || triangleCount < 1)
    {
        error = "no triangles";
        return false;
    }
    // 64-bit sums cannot overflow from two 32-bit counts times 12.
    const uint64_t expected = HeaderSize + 12 * vertexCount + 12 * triangleCount;
    // The size must match exactly: V 3 and T 1 need 16 + 36 + 12 = 64 bytes; this keeps every copy
    // and index read below inside the buffer.
    if (expected != size)
    {
        error = "counts do not match the file size (" + std::to_string(vertexCount) + " vertices, " +
                std::to_string(triangleCount) + " triangles, " + std::to_string(size) + " bytes)";
        return false;
    }
    // Decoding goes into a local, so any failure leaves the caller's mesh unchanged.
    Mesh out;
    out.vertices.resize(3 * vertexCount);
    // The raw float copy is what the little-endian assertion at the top protects.
    std::memcpy(out.vertices.data(), p + HeaderSize, 12 * vertexCount);
    for (float v : out.vertices)
    {
        if (!std::isfinite(v))
        {
            error = "a vertex is not a finite number";
            return false;
        }
    }
    out.indices.resize(3 * triangleCount);
    const uint8_t* pIndices = p + HeaderSize + 12 * vertexCount;
    for (std::size_t i = 0; i < out.indices.size(); ++i)
    {
        out.indices[i] = ReadU32(pIndices + 4 * i);
        // Checking each index against V here means the mesh built from it also passes
        // PhysTriangleMesh::Create's range check.
        if (out.indices[i] >= vertexCount)
        {
            error = "index " + std::to_string(out.indices[i]) + " out of range";
            return false;
        }
    }
    mesh = std::move(out);
    return true;
}

PhysTriangleMesh* TwptFile::CreateMesh(const void* pData, std::size_t size, std::string& error)
{
    Mesh mesh;
    if (!Read(pData, size, mesh, error))
        return nullptr;
    PhysTriangleMesh* pMesh = PhysTriangleMesh::Create(std::move(mesh.vertices), std::move(mesh.indices));
    // Create's own report is not forwarded; the caller gets this generic reason.
    if (!pMesh)
        error = "the mesh was refused";
    return pMesh;
}

std::vector<uint8_t> TwptFile::Write(const std::vector<float>& vertices, const std::vector<uint32_t>& indices)
{
    std::vector<uint8_t> out(Magic, Magic + 4);
    WriteU32(out, Version);
    // Counts cover whole triples only: 10 floats write V = 3 and 36 vertex bytes, and indices past
    // a multiple of three are dropped by the loop bound below.
    WriteU32(out, static_cast<uint32_t>(vertices.size() / 3));
    WriteU32(out, static_cast<uint32_t>(indices.size() / 3));
    const std::size_t vertexBytes = (vertices.size() / 3) * 12;
    const std::size_t at = out.size();
    out.resize(at + vertexBytes);
    std::memcpy(out.data() + at, vertices.data(), vertexBytes);
    for (std::size_t i = 0; i < (indices.size() / 3) * 3; ++i)
        WriteU32(out, indices[i]);
    return out;
}

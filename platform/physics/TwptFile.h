#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PhysTriangleMesh;

// .twpt: a triangle mesh for physics, written by tools/twpt_cook.
// All values little-endian, nothing before or after:
//   offset  size                 field
//   0       4                    magic "TWPT"
//   4       4   u32              version, 1
//   8       4   u32              vertex count V (at least 3)
//   12      4   u32              triangle count T (at least 1)
//   16      12*V f32             positions x, y, z (engine space, left-handed)
//   16+12V  12*T u32             three vertex indices per triangle, each < V
// The file size must be exactly 16 + 12V + 12T. Front faces are clockwise
// seen from the front, as for rendering. The search tree is built at load.
class TwptFile final
{
public:
    static constexpr char Magic[4] = {'T', 'W', 'P', 'T'};
    static constexpr uint32_t Version = 1;
    static constexpr std::size_t HeaderSize = 16;

    struct Mesh
    {
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
    };

    // False with a one-line reason in error when the bytes are not a valid
    // file; a mesh cooked by another physics library is named as such.
    static bool Read(const void* pData, std::size_t size, Mesh& mesh, std::string& error);
    // The triangle mesh itself, or null with the reason.
    static PhysTriangleMesh* CreateMesh(const void* pData, std::size_t size, std::string& error);
    static std::vector<uint8_t> Write(const std::vector<float>& vertices, const std::vector<uint32_t>& indices);
};

#include "engine/content/BinaryReader.h"
#include "engine/content/MeshFilterLoader.h"
#include "platform/image/DdsImage.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
XMFLOAT3 Sub(XMFLOAT3 a, XMFLOAT3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
XMFLOAT3 Cross(XMFLOAT3 a, XMFLOAT3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(XMFLOAT3 a, XMFLOAT3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}

// The generated meshes: complete streams, and every triangle clockwise seen
// from the side its normals face (the engine's front faces).
TEST(SampleResources, MeshesAreCompleteAndFaceOutwards)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* name;
        std::uint32_t vertices, indices;
    };
    const Case cases[] = {
        {L"Resources/Meshes/Cube.twm", L"Cube", 24, 36},
        {L"Resources/Meshes/Plane.twm", L"Plane", 4, 6},
        {L"Resources/Meshes/Sphere.twm", L"Sphere", 0, 0},
        {L"Resources/Meshes/Capsule.twm", L"Capsule", 0, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        BinaryReader reader;
        reader.Open(c.path);
        std::unique_ptr<MeshFilter> mesh(MeshFilterLoader::ReadMesh(reader, c.path));
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(mesh->m_MeshName, c.name);
        if (c.vertices)
        {
            EXPECT_EQ(mesh->m_VertexCount, c.vertices);
            EXPECT_EQ(mesh->m_IndexCount, c.indices);
        }
        const std::uint32_t all = VertexSemantic::POSITION | VertexSemantic::NORMAL | VertexSemantic::TEXCOORD |
                                  VertexSemantic::TANGENT | VertexSemantic::BINORMAL;
        EXPECT_EQ(mesh->m_HasElement, all);
        ASSERT_EQ(mesh->m_Indices.size(), mesh->m_IndexCount);
        for (std::size_t i = 0; i < mesh->m_Indices.size(); i += 3)
        {
            const std::uint32_t a = mesh->m_Indices[i], b = mesh->m_Indices[i + 1], d = mesh->m_Indices[i + 2];
            const XMFLOAT3 face = Cross(Sub(mesh->m_Positions[b], mesh->m_Positions[a]), Sub(mesh->m_Positions[d], mesh->m_Positions[a]));
            ASSERT_GT(Dot(face, mesh->m_Normals[a]), 0.0f) << "triangle " << i / 3 << " of " << mesh->m_MeshName.size();
        }
    }
}

TEST(SampleResources, DefaultTextureHasItsMips)
{
    ImageData image;
    ASSERT_EQ(LoadDdsFromFile("Resources/Textures/Chair_Dark.dds", image), S_OK);
    EXPECT_EQ(image.Format, 71u); // BC1
    EXPECT_EQ(image.Width, 256u);
    EXPECT_EQ(image.Height, 256u);
    EXPECT_EQ(image.MipLevels, 9u);
    EXPECT_EQ(image.Subresources.back().SlicePitch, 8u);
}

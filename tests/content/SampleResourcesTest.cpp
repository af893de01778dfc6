/*
 * Loads the sample resources from disk and checks their content. Every listed mesh must load
 * without a log line, carry the expected streams and face outward. The default texture must have a
 * full mip chain. The player figure's bones, rest pose and clips must fit the controller's capsule
 * and move its limbs, which is checked by skinning single vertices with DirectXMath.
 */
#include "engine/content/BinaryReader.h"
#include "engine/content/MeshFilterLoader.h"
#include "platform/image/DdsImage.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{
XMFLOAT3 Sub(XMFLOAT3 a, XMFLOAT3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Cross product in component form; its direction flips with the order of the arguments, which the
// winding check below relies on.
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
        bool skinned = false;
    };
    const Case cases[] = {
        {L"Resources/Meshes/Cube.twm", L"Cube", 24, 36},
        {L"Resources/Meshes/Plane.twm", L"Plane", 4, 6},
        {L"Resources/Meshes/Sphere.twm", L"Sphere", 0, 0},
        {L"Resources/Meshes/Capsule.twm", L"Capsule", 0, 0},
        {L"Resources/Meshes/Coin.twm", L"Coin", 0, 0},
        {L"Resources/Meshes/Gem.twm", L"Gem", 48, 48},
        {L"Resources/Meshes/SkyDome.twm", L"SkyDome", 0, 0},
        {L"Resources/Meshes/PlayerFigure.twm", L"PlayerFigure", 10 * 24, 10 * 36, true},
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
        // A zero vertex count skips the count checks for that mesh, leaving only its streams and
        // winding to be tested.
        if (c.vertices)
        {
            EXPECT_EQ(mesh->m_VertexCount, c.vertices);
            EXPECT_EQ(mesh->m_IndexCount, c.indices);
        }
        // Every mesh must have exactly these five flags; a skinned one adds the two blend streams,
        // and any extra flag fails the comparison.
        std::uint32_t all = VertexSemantic::POSITION | VertexSemantic::NORMAL | VertexSemantic::TEXCOORD |
                            VertexSemantic::TANGENT | VertexSemantic::BINORMAL;
        if (c.skinned)
            all |= VertexSemantic::BLENDINDICES | VertexSemantic::BLENDWEIGHTS;
        EXPECT_EQ(mesh->m_HasElement, all);
        ASSERT_EQ(mesh->m_Indices.size(), mesh->m_IndexCount);
        for (std::size_t i = 0; i < mesh->m_Indices.size(); i += 3)
        {
            // Triangles are taken three indices at a time, so the index count must be a multiple
            // of 3 for these reads to stay inside the vector.
            const std::uint32_t a = mesh->m_Indices[i], b = mesh->m_Indices[i + 1], d = mesh->m_Indices[i + 2];
            const XMFLOAT3 face =
                Cross(Sub(mesh->m_Positions[b], mesh->m_Positions[a]), Sub(mesh->m_Positions[d], mesh->m_Positions[a]));
            // The face vector from the two edges at a must lie within 90 degrees of a's normal,
            // which is what a positive dot product means.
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
    // 256 halves down to 1 in eight steps, giving nine levels; the last, 1 by 1, is one BC1 block
    // of 8 bytes, its SlicePitch.
    EXPECT_EQ(image.MipLevels, 9u);
    EXPECT_EQ(image.Subresources.back().SlicePitch, 8u);
}

namespace
{
XMFLOAT3 Skin(const XMFLOAT3& p, const XMFLOAT4X4& m)
{
    XMFLOAT3 out;
    // XMVector3Transform treats the point as having w 1, so the bone's translation applies.
    XMStoreFloat3(&out, XMVector3Transform(XMLoadFloat3(&p), XMLoadFloat4x4(&m)));
    return out;
}
}

// The player's figure: every vertex bound to a bone that each key of each
// clip has, a rest pose that keeps the figure inside the controller's
// capsule (two units tall, feet at -1), and clips that move it: running
// swings the feet forward and back, jumping ends with the arms up.
TEST(SampleResources, PlayerFigureClipsMoveItsLimbs)
{
    LogCapture log;
    BinaryReader reader;
    reader.Open(L"Resources/Meshes/PlayerFigure.twm");
    std::unique_ptr<MeshFilter> mesh(MeshFilterLoader::ReadMesh(reader, L"Resources/Meshes/PlayerFigure.twm"));
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(mesh->m_HasAnimations);
    ASSERT_EQ(mesh->m_AnimationClips.size(), 3u);
    const wchar_t* names[] = {L"Idle", L"Run", L"Jump"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(mesh->m_AnimationClips[i].Name, names[i]);

    ASSERT_EQ(mesh->m_BlendIndices.size(), mesh->m_VertexCount);
    float lowest = 1e9f, highest = -1e9f, widest = 0.0f;
    std::size_t boneCount = 0;
    for (std::uint32_t v = 0; v < mesh->m_VertexCount; ++v)
    {
        EXPECT_EQ(mesh->m_BlendWeights[v].x, 1.0f);
        // Each vertex has full weight on a single bone, so the highest blend index plus one is the
        // bone count; the indices are stored as floats.
        boneCount = std::max(boneCount, static_cast<std::size_t>(mesh->m_BlendIndices[v].x) + 1);
        lowest = std::min(lowest, mesh->m_Positions[v].y);
        highest = std::max(highest, mesh->m_Positions[v].y);
        widest = std::max(widest, std::fabs(mesh->m_Positions[v].x));
    }
    EXPECT_EQ(boneCount, 5u);
    EXPECT_FLOAT_EQ(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LE(widest, 0.5f) << "inside the capsule's radius";
    for (const AnimationClip& clip : mesh->m_AnimationClips)
    {
        ASSERT_FALSE(clip.Keys.empty());
        EXPECT_GT(clip.TicksPerSecond, 0.0f);
        EXPECT_EQ(clip.Keys.back().Tick, clip.Duration) << "the last key closes the clip";
        for (const AnimationKey& key : clip.Keys)
            EXPECT_EQ(key.BoneTransforms.size(), boneCount);
    }

    // A left boot vertex (bone 1, at the bottom) and a right glove (bone 4).
    std::uint32_t foot = 0, hand = 0;
    for (std::uint32_t v = 0; v < mesh->m_VertexCount; ++v)
    {
        // Bone numbers are compared as the floats 1.0f and 4.0f; the last matching vertex wins,
        // and the index stays 0 when none matches.
        if (mesh->m_BlendIndices[v].x == 1.0f && mesh->m_Positions[v].y == lowest)
            foot = v;
        if (mesh->m_BlendIndices[v].x == 4.0f && mesh->m_Positions[v].y < -0.15f)
            hand = v;
    }
    const AnimationClip& run = mesh->m_AnimationClips[1];
    float footMin = 1e9f, footMax = -1e9f;
    for (const AnimationKey& key : run.Keys)
    {
        // Only the foot's own bone, 1, transforms it, matching the single-bone weights checked
        // above.
        const float z = Skin(mesh->m_Positions[foot], key.BoneTransforms[1]).z;
        footMin = std::min(footMin, z);
        footMax = std::max(footMax, z);
    }
    EXPECT_GT(footMin, -0.7f);
    EXPECT_LT(footMin, -0.25f) << "the stride reaches back";
    EXPECT_GT(footMax, 0.25f) << "and forward";
    const AnimationClip& jump = mesh->m_AnimationClips[2];
    // Bone 4 at the last key of the jump must lift the glove vertex from below -0.15 to above 0.8.
    EXPECT_GT(Skin(mesh->m_Positions[hand], jump.Keys.back().BoneTransforms[4]).y, 0.8f)
        << "arms raised at the top of a jump";
}

/*
 * Tests the TWPT triangle-mesh format and its cooking tool. Meshes written with TwptFile::Write
 * are read back through Read and CreateMesh. Damaged buffers, made by patching header fields at
 * byte offsets 0, 4, 8 and 12 of one good file, must be refused with a reason the test searches
 * for. The tool named by TWPT_COOK is run as a shell command on an OBJ file and on model files.
 */
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/TwptFile.h"
#include "tests/physics/PhysTestWorld.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
// A flat 10 x 10 square at height 0: four vertices of three floats each, split into two triangles
// by kQuadIndices.
const std::vector<float> kQuad = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
const std::vector<uint32_t> kQuadIndices = {0, 2, 1, 0, 3, 2};

// Overwrites four bytes at the offset with the value's in-memory bytes, to patch header fields and
// indices of a written file.
void PutU32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file; a file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(TwptFile, RoundTripsAndABoxRestsOnTheLoadedMesh)
{
    const std::vector<uint8_t> bytes = TwptFile::Write(kQuad, kQuadIndices);
    // The header, then 48 bytes for the twelve vertex floats, then 24 bytes for the six four-byte
    // indices.
    ASSERT_EQ(bytes.size(), TwptFile::HeaderSize + 12 * 4 + 12 * 2);
    std::string error;
    std::shared_ptr<PhysTriangleMesh> mesh(TwptFile::CreateMesh(bytes.data(), bytes.size(), error));
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->GetVertices(), kQuad);
    EXPECT_EQ(mesh->GetIndices(), kQuadIndices);

    PhysTestWorld w;
    PhysRigidActor* pFloor = PhysRigidActor::CreateStatic(PhysTransform{});
    pFloor->CreateShape(PhysGeometry::Triangles(mesh), w.material)->SetSimulationFilterData({1, 0});
    w.scene->AddActor(*pFloor);
    w.actors.push_back(pFloor);
    PhysRigidActor* pBox = w.Box(false, PhysVec3{1, 2, 1}, PhysVec3{0.5f, 0.5f, 0.5f});
    w.Step(120);
    // A half-metre box dropped from height 2 settles with its centre at its half height above the
    // mesh at y = 0.
    EXPECT_NEAR(pBox->GetGlobalPose().p.y, 0.5f, 0.02f);
}

TEST(TwptFile, RefusesDamagedFilesWithAReason)
{
    const std::vector<uint8_t> good = TwptFile::Write(kQuad, kQuadIndices);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "too short"});
    // A foreign header: the error must point the user at the cooking tool.
    cases.push_back({"other library's cooking", {'N', 'X', 'S', 1, 'M', 'E', 'S', 'H', 0, 0, 0, 0}, "tools/twpt_cook"});
    auto bad = good;
    bad[0] = 'X';
    cases.push_back({"bad magic", bad, "bad magic"});
    bad = good;
    PutU32(bad, 4, 2);
    cases.push_back({"future version", bad, "version 2"});
    cases.push_back({"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 10), "truncated"});
    cases.push_back({"truncated indices", std::vector<uint8_t>(good.begin(), good.end() - 1), "file size"});
    bad = good;
    bad.push_back(0);
    cases.push_back({"trailing byte", bad, "file size"});
    bad = good;
    // A vertex count of 0xFFFFFFFF must be reported as a mismatch against the real file length.
    PutU32(bad, 8, 0xFFFFFFFFu);
    cases.push_back({"huge vertex count", bad, "file size"});
    bad = good;
    PutU32(bad, 12, 0);
    cases.push_back({"no triangles", bad, "no triangles"});
    bad = good;
    // Patches the second index, 4 bytes past the 48 vertex bytes, from 2 to 4; the quad has only
    // vertices 0 to 3.
    PutU32(bad, TwptFile::HeaderSize + 48 + 4, 4);
    cases.push_back({"index out of range", bad, "out of range"});
    bad = good;
    const float nan = NAN;
    // Replaces the first vertex's x coordinate with NaN.
    std::memcpy(bad.data() + TwptFile::HeaderSize, &nan, 4);
    cases.push_back({"not a number", bad, "finite"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TwptFile::Mesh mesh;
        std::string error;
        EXPECT_FALSE(TwptFile::Read(c.bytes.data(), c.bytes.size(), mesh, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(TwptFile::CreateMesh(c.bytes.data(), c.bytes.size(), error), nullptr);
    }
}

int RunCook(const std::string& input, const std::string& output)
{
    // Paths are wrapped in single quotes for the shell and all output is discarded; only
    // std::system's exit status is returned.
    const std::string command = std::string(TWPT_COOK) + " '" + input + "' '" + output + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(TwptCook, CooksObjPolygonsAndTwmModels)
{
    TempFolder folder;
    const std::string obj = folder.File("cook.obj");
    const std::string out = folder.File("cook.twpt");
    ASSERT_TRUE(folder.Write("cook.obj", "# a quad and a triangle\nv -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\n"
                                         "f 1/1/1 3/3/3 2/2/2\nf -4 -1 -2\nf 1 2 3 4\n"));
    ASSERT_EQ(RunCook(obj, out), 0);
    std::vector<uint8_t> bytes = ReadFile(out);
    TwptFile::Mesh mesh;
    std::string error;
    ASSERT_TRUE(TwptFile::Read(bytes.data(), bytes.size(), mesh, error)) << error;
    EXPECT_EQ(mesh.vertices.size(), 12u);
    // Face 1/1/1 3/3/3 2/2/2 keeps only the position indices, giving 0 2 1; -4 -1 -2 counts back
    // from the fourth vertex, giving 0 3 2; the quad 1 2 3 4 is fanned around its first vertex
    // into 0 1 2 and 0 2 3.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3}));

    ASSERT_EQ(RunCook("Resources/Meshes/Cube.twm", out), 0);
    bytes = ReadFile(out);
    ASSERT_TRUE(TwptFile::Read(bytes.data(), bytes.size(), mesh, error)) << error;
    // A cube needs at least twelve triangles, so at least 36 indices.
    EXPECT_GE(mesh.indices.size(), 36u);

    // One vertex but a face naming vertices 2 and 3, so the tool must fail.
    ASSERT_TRUE(folder.Write("cook.obj", "v 0 0 0\nf 1 2 3\n"));
    EXPECT_NE(RunCook(obj, out), 0) << "index out of range";
    EXPECT_NE(RunCook("Resources/Meshes/Missing.twm", out), 0);
}
}

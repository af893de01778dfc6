/*
 * Exercises the mesh loader and the vertex-buffer builder on byte images built in memory with
 * ByteWriter. Each test writes a version, then numbered blocks (mesh header, per-vertex streams,
 * indices, clips, bones) and usually an end marker. It reads them back through Read and checks
 * either the resulting MeshFilter or the single warning that LogCapture collected. The MeshFilter
 * tests then pass a loaded mesh to BuildVertexData with hand-made layouts and compare the
 * interleaved bytes word by word.
 */
#include "engine/content/BinaryReader.h"
#include "engine/content/MeshFilterLoader.h"
#include "tests/content/ByteWriter.h"
#include "tests/support/LogCapture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Wraps the loader's raw pointer at once so every test frees the mesh; the path shows up in the
// loader's warnings, as "fixture.twm" in the expected messages shows.
std::unique_ptr<MeshFilter> Read(const ByteWriter& bytes)
{
    BinaryReader reader;
    reader.OpenMemory(bytes.Bytes().data(), bytes.Size());
    return std::unique_ptr<MeshFilter>(MeshFilterLoader::ReadMesh(reader, L"fixture.twm"));
}

// Counts matching lines instead of testing for one, so a test can insist that a warning appears
// exactly once per build, not once per vertex.
int CountLines(const LogCapture& log, const std::wstring& fragment)
{
    int count = 0;
    for (const auto& line : log.Lines())
        count += line.find(fragment) != std::wstring::npos;
    return count;
}

// A version plus a header for a mesh named Tri with three vertices and three indices, left without
// an end marker so callers can append streams before End.
ByteWriter Triangle()
{
    ByteWriter w;
    w.Version().MeshHeader("Tri", 3, 3);
    return w;
}
}

TEST(MeshFilterLoader, HeaderOnlyGivesAnEmptyMesh)
{
    ByteWriter w;
    w.Version().End();
    auto mesh = Read(w);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m_VertexCount, 0u);
    EXPECT_EQ(mesh->m_IndexCount, 0u);
    EXPECT_EQ(mesh->m_HasElement, 0u);
    EXPECT_TRUE(mesh->m_AnimationClips.empty());
    EXPECT_FALSE(mesh->m_HasAnimations);
    EXPECT_EQ(mesh->m_MeshName, L"");
}

TEST(MeshFilterLoader, WrongVersion)
{
    LogCapture log;
    ByteWriter w;
    // Version(1, 2) writes 1.2 while the loader expects 1.1, as the message quotes; this refusal
    // has its own wording, not the damaged-file warning.
    w.Version(1, 2).End();
    EXPECT_FALSE(Read(w));
    EXPECT_TRUE(log.Contains(L"[WARNING] MeshDataLoader::Load() > Wrong TWM version\n\tFile: \"fixture.twm\" \n\t"
                             L"Expected version 1.1, not 1.2."));
}

TEST(MeshFilterLoader, StreamsInAnyOrderAndUnknownBlocksSkipped)
{
    ByteWriter w = Triangle();
    // The streams come shuffled: texcoords (block 8, two floats per vertex), an unknown block 20
    // skipped by its 40-byte size, indices, a negative block id, normals (4) and positions (2).
    w.Block(8, 24).Floats({0, 0, 1, 0, 0, 1});
    w.Block(20, 40).Zeros(40);
    w.Block(3, 12).U32(0).U32(2).U32(1);
    w.Block(-5, 3).Zeros(3);
    w.Block(4, 36).Floats({0, 0, -1, 0, 0, -1, 0, 0, -1});
    w.Block(2, 36).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Block 12's size field is 0 although data follows, so the loader reads it by its own counts
    // (here a count of 1); the block adds no flag to m_HasElement.
    w.Block(12, 0).U16(1).Zeros(2).I8(3).Text("abc").Zeros(194);
    w.End();
    auto mesh = Read(w);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->m_MeshName, L"Tri");
    EXPECT_EQ(mesh->m_HasElement, VertexSemantic::POSITION | VertexSemantic::NORMAL | VertexSemantic::TEXCOORD);
    EXPECT_EQ(mesh->m_TexCoordCount, 1u);
    ASSERT_EQ(mesh->m_Positions.size(), 3u);
    EXPECT_EQ(mesh->m_Positions[1].x, 1.0f);
    EXPECT_EQ(mesh->m_Normals[2].z, -1.0f);
    EXPECT_EQ(mesh->m_TexCoords[2].y, 1.0f);
    EXPECT_EQ(mesh->m_Indices, (std::vector<std::uint32_t>{0, 2, 1}));
}

TEST(MeshFilterLoader, StreamBeforeHeaderSetsItsFlagOnly)
{
    ByteWriter w;
    // Block 2 arrives while the vertex count is still 0, so it sets POSITION but reads no values;
    // the header then sets one vertex, which block 4 fills with a single normal.
    w.Version().Block(2, 0).MeshHeader("Late", 1, 0).Block(4, 12).Floats({0, 1, 0}).End();
    auto mesh = Read(w);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->HasElement(VertexSemantic::POSITION));
    EXPECT_TRUE(mesh->m_Positions.empty());
    EXPECT_EQ(mesh->m_Normals.size(), 1u);
}

TEST(MeshFilterLoader, ClipsAndRepeatedBlocks)
{
    ByteWriter w;
    w.Version().Block(11, 2).U16(0).End();
    auto empty = Read(w);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->m_HasAnimations);
    EXPECT_TRUE(empty->m_AnimationClips.empty());

    ByteWriter c;
    // One clip as written here: clip count 1, name length 4 and the name, duration 10, ticks per
    // second 25, key count 2; each key is a tick, a matrix count and 16 floats per matrix.
    c.Version().Block(11, 0).U16(1).I8(4).Text("Walk").F32(10).F32(25).U16(2);
    c.F32(0).U16(1);
    for (int i = 0; i < 16; ++i)
        c.F32(static_cast<float>(i));
    c.F32(5).U16(0);
    // Two one-vertex position blocks after a one-vertex header, so the stream ends up holding more
    // values than m_VertexCount.
    c.MeshHeader("R", 1, 0).Block(2, 12).Floats({1, 2, 3}).Block(2, 12).Floats({4, 5, 6}).End();
    auto mesh = Read(c);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->m_AnimationClips.size(), 1u);
    const AnimationClip& clip = mesh->m_AnimationClips[0];
    EXPECT_EQ(clip.Name, L"Walk");
    EXPECT_EQ(clip.Duration, 10.0f);
    EXPECT_EQ(clip.TicksPerSecond, 25.0f);
    ASSERT_EQ(clip.Keys.size(), 2u);
    ASSERT_EQ(clip.Keys[0].BoneTransforms.size(), 1u);
    EXPECT_EQ(clip.Keys[0].BoneTransforms[0]._12, 1.0f); // row-major: row 1, column 2
    // Floats 0 to 15 fill the matrix row by row, so the sixteenth value, 15, lands in _44.
    EXPECT_EQ(clip.Keys[0].BoneTransforms[0]._44, 15.0f);
    EXPECT_EQ(clip.Keys[1].Tick, 5.0f);
    EXPECT_EQ(mesh->m_Positions.size(), 2u); // a repeated block appends
}

// Each damaged file must end in one WARNING and null: no hang, no huge
// allocation, no read outside the data.
TEST(MeshFilterLoader, DamagedFilesAreRefused)
{
    struct Case
    {
        const char* name;
        ByteWriter bytes;
    };
    std::vector<Case> cases;
    // Returns a reference into the vector so each case can be built by chaining; every chain ends
    // before the next emplace_back, which may reallocate.
    auto add = [&](const char* name) -> ByteWriter& {
        return cases.emplace_back(Case{name, ByteWriter()}).bytes;
    };
    add("empty file");
    add("one version byte").I8(1);
    add("no end block").Version();
    add("truncated block header").Version().I8(20).U16(0);
    // 0xFFFFFFFB read as a signed 32-bit value is -5, a skip that would move the reader backwards;
    // the next case's 1000 points past the ten bytes present.
    add("skip size backwards").Version().Block(20, 0xFFFFFFFBu).End();
    add("skip size past the end").Version().Block(20, 1000).Zeros(10).End();
    // Counts far beyond the bytes that follow: 0x7FFFFFFF positions would need about 24 GiB, and
    // 0xFFFFFFFF indices times 4 bytes overflows 32 bits.
    add("huge vertex count").Version().MeshHeader("Big", 0x7FFFFFFF, 0).Block(2, 12).Floats({1, 2, 3}).End();
    add("huge index count").Version().MeshHeader("Big", 3, 0xFFFFFFFFu).Block(3, 4).U32(0).End();
    add("truncated stream").Version().MeshHeader("T", 2, 0).Block(2, 24).Floats({1, 2, 3, 4}).End();
    add("truncated mesh header").Version().Block(1, 9).I8(3).Text("ab");
    // 65535 clips, keys and matrices are declared over 64 bytes, room for one matrix; the refusal
    // must not first reserve memory for those counts.
    add("key and matrix counts of a truncated file")
        .Version()
        .Block(11, 0)
        .U16(65535)
        .I8(0)
        .F32(1)
        .F32(1)
        .U16(65535)
        .F32(0)
        .U16(65535)
        .Zeros(64);
    add("clip count past the end").Version().Block(11, 0).U16(3).I8(0).F32(1).F32(1).U16(0).End();
    add("negative bone name length").Version().Block(12, 0).U16(1).Zeros(2).I8(-100).Zeros(10).End();
    add("bone count past the end").Version().Block(12, 0).U16(65535).Zeros(200).End();
    // Index 3 in a three-vertex mesh, one past the last valid index 2.
    add("index out of range").Version().MeshHeader("I", 3, 3).Block(3, 12).U32(0).U32(1).U32(3).End();
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(Read(c.bytes)) << c.name;
        // Exactly one log line in all, and it must be the damaged-file warning, so no other
        // message may precede or accompany it.
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(CountLines(log, L"[WARNING] MeshFilterLoader::LoadContent() > Damaged TWM file"), 1) << c.name;
        EXPECT_TRUE(log.Boxes().empty()) << c.name;
    }
}

TEST(MeshFilter, InterleavesStreamsWithDefaults)
{
    ByteWriter w;
    w.Version().MeshHeader("Quad", 2, 0).Block(2, 24).Floats({1, 2, 3, 4, 5, 6}).End();
    auto mesh = Read(w);
    ASSERT_TRUE(mesh);
    LogCapture log;
    // POSITION float3, COLOR float4: the missing colour is opaque red.
    const std::vector<InputLayoutElement> elements = {{VertexSemantic::POSITION, 6, 0, 12},
                                                      {VertexSemantic::COLOR, 2, 0, 16}};
    std::vector<std::uint8_t> data;
    // A stride of 28 is 12 position bytes plus 16 colour bytes; two vertices give 56 bytes,
    // fourteen floats, with the colour default repeated in each.
    ASSERT_TRUE(mesh->BuildVertexData(28, elements, data));
    ASSERT_EQ(data.size(), 56u);
    const float* f = reinterpret_cast<const float*>(data.data());
    EXPECT_EQ(std::vector<float>(f, f + 14), (std::vector<float>{1, 2, 3, 1, 0, 0, 1, 4, 5, 6, 1, 0, 0, 1}));
    // One warning for the whole build, though both vertices lack colour.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(
        L"[WARNING] MeshFilter::BuildVertexBuffer > Mesh \"Quad\" has no vertex COLOR data, using a default value!"));
}

TEST(MeshFilter, ShortStreamWiderElementAndUnknownFlag)
{
    // A second header raises the vertex count after the positions were read.
    ByteWriter w;
    w.Version().MeshHeader("S", 1, 0).Block(2, 12).Floats({7, 8, 9}).MeshHeader("S", 2, 0).End();
    auto mesh = Read(w);
    ASSERT_TRUE(mesh);
    LogCapture log;
    // A float4 position (16 bytes), then a 4-byte element whose semantic 0 is no known flag; a
    // stride of 20 gives ten floats for the two vertices.
    const std::vector<InputLayoutElement> elements = {{VertexSemantic::POSITION, 2, 0, 16}, {0, 2, 0, 4}};
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(mesh->BuildVertexData(20, elements, data));
    const float* f = reinterpret_cast<const float*>(data.data());
    // float4 position from a float3 value: w is 1, as the input assembler
    // reads it, also for the vertex the stream is short of.
    EXPECT_EQ(std::vector<float>(f, f + 10), (std::vector<float>{7, 8, 9, 1, 0, 0, 0, 0, 1, 0}));
    // Only vertex 1 lacks a position, yet the warning appears once.
    EXPECT_EQ(CountLines(log, L"has no vertex POSITION data"), 1);
    // One line per build, not one per vertex, and no box: the layout
    // builder's message named the semantic.
    EXPECT_EQ(CountLines(log, L"Unsupported SemanticType!"), 1);
    EXPECT_TRUE(log.Boxes().empty());
    EXPECT_TRUE(log.Contains(L"[WARNING] MeshFilter::BuildVertexBuffer() > Unsupported SemanticType!"));
}

// A value with fewer components than the layout's element is read as the
// input assembler reads it: missing components 0, a missing w 1 (in the
// element's own type); a value as wide as its element is kept as it is.
TEST(MeshFilter, ShortValuesAreWidenedAsTheInputAssemblerDoes)
{
    ByteWriter w;
    w.Version()
        .MeshHeader("W", 1, 0)
        .Block(2, 12)
        .Floats({1, 2, 3})
        .Block(8, 8)
        .Floats({0.25f, 0.5f})
        .Block(7, 16)
        .Floats({0.1f, 0.2f, 0.3f, 0.4f})
        .End();
    auto mesh = Read(w);
    ASSERT_TRUE(mesh);
    struct Case
    {
        const char* name;
        InputLayoutElement element;
        std::vector<std::uint32_t> words; // the element's bytes, as 32-bit words
    };
    // Copies a float's bits into a word so that float and integer components can be compared in
    // one array, bit for bit.
    auto bits = [](float v)
    {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    const Case cases[] = {
        {"float4 position", {VertexSemantic::POSITION, 2, 0, 16}, {bits(1), bits(2), bits(3), bits(1)}},
        {"float3 position", {VertexSemantic::POSITION, 6, 0, 12}, {bits(1), bits(2), bits(3)}},
        {"float4 texcoord", {VertexSemantic::TEXCOORD, 2, 0, 16}, {bits(0.25f), bits(0.5f), 0, bits(1)}},
        {"uint4 texcoord", {VertexSemantic::TEXCOORD, 3, 0, 16}, {bits(0.25f), bits(0.5f), 0, 1}},
        {"sint4 position", {VertexSemantic::POSITION, 4, 0, 16}, {bits(1), bits(2), bits(3), 1}},
        {"float4 colour", {VertexSemantic::COLOR, 2, 0, 16}, {bits(0.1f), bits(0.2f), bits(0.3f), bits(0.4f)}},
        {"float4 normal, missing", {VertexSemantic::NORMAL, 2, 0, 16}, {0, 0, 0, bits(1)}},
        {"float2 position", {VertexSemantic::POSITION, 16, 0, 8}, {bits(1), bits(2)}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> data;
        // The stride equals the single element's size, so the output holds exactly one vertex.
        ASSERT_TRUE(mesh->BuildVertexData(c.element.Size, {c.element}, data)) << c.name;
        ASSERT_EQ(data.size(), c.words.size() * 4) << c.name;
        std::vector<std::uint32_t> words(c.words.size());
        std::memcpy(words.data(), data.data(), data.size());
        EXPECT_EQ(words, c.words) << c.name;
    }
}

TEST(MeshFilter, OversizedBufferIsNotAllocated)
{
    MeshFilter mesh;
    mesh.m_VertexCount = 0x08000000; // times 32 wraps to 0 in 32 bits
    LogCapture log;
    std::vector<std::uint8_t> data;
    // The build must fail with data left empty, instead of sizing a buffer from the wrapped
    // product.
    EXPECT_FALSE(mesh.BuildVertexData(32, {{VertexSemantic::POSITION, 6, 0, 12}}, data));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(log.Contains(L"[WARNING] MeshFilter::BuildVertexBuffer() > Failed to allocate the required memory!"));
}

// A number that is not finite anywhere the file gives values (one NaN
// position makes triangles vanish, one NaN normal darkens what it lights)
// refuses the mesh with one message naming the file and the value.
TEST(MeshFilterLoader, NonFiniteValuesAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        int block;
        int width; // floats per vertex
        float bad;
        const wchar_t* pReason;
    } streams[] = {
        {2, 3, nan, L"the position of vertex 1"},    {2, 3, inf, L"the position of vertex 1"},
        {2, 3, -inf, L"the position of vertex 1"},   {4, 3, nan, L"the normal of vertex 1"},
        {5, 3, inf, L"the binormal of vertex 1"},    {6, 3, nan, L"the tangent of vertex 1"},
        {7, 4, nan, L"the colour of vertex 1"},      {8, 2, -inf, L"the texture coordinate of vertex 1"},
        {9, 4, nan, L"the blend index of vertex 1"}, {10, 4, inf, L"the blend weight of vertex 1"},
    };
    for (const auto& s : streams)
    {
        for (int component = 0; component < s.width; ++component)
        {
            SCOPED_TRACE(std::to_string(s.block) + " " + std::to_string(component));
            ByteWriter w = Triangle();
            const auto floats = static_cast<std::uint32_t>(3 * s.width);
            // The bad value sits at index width + component, which is a component of vertex 1; for
            // normals that is index 3, 4 or 5, in a block of 36 bytes.
            w.Block(s.block, floats * 4);
            for (std::uint32_t i = 0; i < floats; ++i)
                w.F32(i == static_cast<std::uint32_t>(s.width + component) ? s.bad : 0.5f);
            w.End();
            LogCapture log;
            EXPECT_FALSE(Read(w));
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0], std::wstring(L"[WARNING] MeshFilterLoader::LoadContent() > Damaged TWM file: a "
                                                   L"vertex is not a finite number (") +
                                          s.pReason + L").\n\tFile: \"fixture.twm\"\n");
        }
    }
    // The values of an animation clip: its times and its bone matrices.
    const auto clip = [](float duration, float ticks, float tick, float matrixValue)
    {
        ByteWriter c;
        c.Version().Block(11, 0).U16(1).I8(4).Text("Walk").F32(duration).F32(ticks).U16(1).F32(tick).U16(1);
        for (int i = 0; i < 16; ++i)
            c.F32(i == 7 ? matrixValue : 1.0f);
        return c.End();
    };
    for (const ByteWriter& w : {clip(nan, 25, 0, 1), clip(10, inf, 0, 1), clip(10, 25, nan, 1), clip(10, 25, 0, -inf)})
    {
        LogCapture log;
        EXPECT_FALSE(Read(w));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(L"an animation value is not a finite number (in the clip \"Walk\")"),
                  std::wstring::npos)
            << log.Lines()[0];
    }
    // Large finite values are numbers like any other.
    ByteWriter big = Triangle();
    // 3e38 and -3e38 are near the float limit and 1e-45f is a denormal; all are finite and must
    // load.
    big.Block(2, 36).Floats({3e38f, -3e38f, 0, 0, 0, 0, 1e-45f, 0, 0}).End();
    EXPECT_TRUE(Read(big));
}

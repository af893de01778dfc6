/*
 * Parses a .twm mesh from a BinaryReader into a new MeshFilter. After two version bytes that must
 * both be 1, the file is a run of blocks, each an id byte and a 32-bit size, ending at an End
 * block. ReadBlock fills the matching stream, reads the animation clips, steps over the skeleton
 * or skips an unknown id by its size. Every count taken from the file is checked against the bytes
 * still left before anything is allocated, and once all blocks are read the indices and float
 * values are checked. Any failure logs its reason with the path, drops the partly built mesh and
 * returns null.
 */
#include "engine/content/MeshFilterLoader.h"

#include "engine/content/BinaryReader.h"
#include "engine/core/Logger.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Block ids as the file stores them, in one signed byte; an id outside this list is skipped by its
// size.
enum MeshBlock : int
{
    End = 0,
    Header = 1,
    Positions = 2,
    Indices = 3,
    Normals = 4,
    Binormals = 5,
    Tangents = 6,
    Colors = 7,
    TexCoords = 8,
    BlendIndices = 9,
    BlendWeights = 10,
    AnimationClips = 11,
    Skeleton = 12,
};

// One bone matrix: 16 floats, 64 bytes.
constexpr std::uint64_t MatrixBytes = 16 * sizeof(float);
// Bytes after each bone's name that the skeleton skip steps over unread.
constexpr std::uint64_t BoneTailBytes = 194;

// The first value of a list of float records (positions, colours,
// matrices) that holds a number that is not finite, or -1.
template <class V>
long long FirstNonFinite(const std::vector<V>& values)
{
    // Each record is read as a plain run of floats, so only types made wholly of floats fit.
    static_assert(sizeof(V) % sizeof(float) == 0);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        float numbers[sizeof(V) / sizeof(float)];
        // memcpy reads the record's floats without going through a pointer cast.
        std::memcpy(numbers, &values[i], sizeof(V));
        for (const float number : numbers)
            if (!std::isfinite(number))
                return static_cast<long long>(i);
    }
    return -1;
}

class MeshReader
{
public:
    MeshReader(BinaryReader& reader, const std::wstring& path) : m_Reader(reader), m_Path(path) {}

    MeshFilter* Read()
    {
        // Read as signed bytes, so a byte of 128 or more shows up negative in the version warning.
        const int major = m_Reader.Read<std::int8_t>();
        const int minor = m_Reader.Read<std::int8_t>();
        if (m_Reader.Failed())
            return Fail(L"the file ends inside the version bytes");
        // A wrong version is logged as a version warning, not as damage, and no mesh is made.
        if (major != 1 || minor != 1)
        {
            Logger::LogFormat(
                LogLevel::Warning,
                L"MeshDataLoader::Load() > Wrong TWM version\n\tFile: \"%ls\" \n\tExpected version %i.%i, not %i.%i.",
                m_Path.c_str(), 1, 1, major, minor);
            return nullptr;
        }
        m_pMesh = std::make_unique<MeshFilter>();
        // Blocks may come in any order and may repeat; each stream block uses the vertex and index
        // counts read so far.
        for (;;)
        {
            const int id = m_Reader.Read<std::int8_t>();
            if (m_Reader.Failed())
                return Fail(L"the file ends before its end block");
            if (id == End)
                break;
            // The size is used only to skip unknown ids; known blocks take their lengths from the
            // header counts.
            const std::uint32_t size = m_Reader.Read<std::uint32_t>();
            if (m_Reader.Failed())
                return Fail(L"the file ends inside a block header");
            if (!ReadBlock(id, size))
                return nullptr;
        }
        // Out-of-range indices would fetch outside the vertex buffer.
        for (std::uint32_t index : m_pMesh->m_Indices)
            if (index >= m_pMesh->m_VertexCount)
                return Fail(L"an index is not below the vertex count");
        // Runs after all blocks so every value checked is final; the first bad stream in the
        // listed order names the failure.
        if (const std::wstring problem = NonFiniteProblem(); !problem.empty())
            return Fail(problem.c_str());
        return m_pMesh.release();
    }

private:
    MeshFilter* Fail(const wchar_t* reason)
    {
        Logger::LogFormat(LogLevel::Warning,
                          L"MeshFilterLoader::LoadContent() > Damaged TWM file: %ls.\n\tFile: \"%ls\"", reason,
                          m_Path.c_str());
        // Dropping the mesh here means every failing path returns null with no mesh left alive.
        m_pMesh.reset();
        return nullptr;
    }

    // A number that is not finite (NaN, an infinity) in any value the file
    // gives: one such position or normal makes whole triangles vanish and
    // darkens what they light, one such bone matrix the whole model.
    std::wstring NonFiniteProblem() const
    {
        const MeshFilter& mesh = *m_pMesh;
        const std::pair<const wchar_t*, long long> streams[] = {
            {L"position", FirstNonFinite(mesh.m_Positions)},
            {L"normal", FirstNonFinite(mesh.m_Normals)},
            {L"binormal", FirstNonFinite(mesh.m_Binormals)},
            {L"tangent", FirstNonFinite(mesh.m_Tangents)},
            {L"colour", FirstNonFinite(mesh.m_Colors)},
            {L"texture coordinate", FirstNonFinite(mesh.m_TexCoords)},
            {L"blend index", FirstNonFinite(mesh.m_BlendIndices)},
            {L"blend weight", FirstNonFinite(mesh.m_BlendWeights)},
        };
        for (const auto& [name, at] : streams)
            if (at >= 0)
                return L"a vertex is not a finite number (the " + std::wstring(name) + L" of vertex " +
                       std::to_wstring(at) + L")";
        for (const AnimationClip& clip : mesh.m_AnimationClips)
        {
            // A clip fails on a non-finite duration, rate, tick or matrix entry; the report names
            // only the clip.
            bool finite = std::isfinite(clip.Duration) && std::isfinite(clip.TicksPerSecond);
            for (const AnimationKey& key : clip.Keys)
                finite = finite && std::isfinite(key.Tick) && FirstNonFinite(key.BoneTransforms) < 0;
            if (!finite)
                return L"an animation value is not a finite number (in the clip \"" + clip.Name + L"\")";
        }
        return {};
    }

    bool Reject(const wchar_t* reason)
    {
        Fail(reason);
        return false;
    }

    // Dividing avoids count times elementSize wrapping. Example: 10 bytes left and elementSize 12
    // gives 0, so any count above 0 is refused.
    bool Fits(std::uint64_t count, std::uint64_t elementSize) const
    {
        // Counts come from the file: compare in 64 bits against what is left.
        return count <= m_Reader.GetRemaining() / elementSize;
    }

    template <class V>
    bool ReadStream(std::vector<V>& values, std::uint32_t count, std::uint32_t flag)
    {
        // Checked before the resize, so a huge count from a damaged file cannot force a huge
        // allocation.
        if (!Fits(count, sizeof(V)))
            return Reject(L"a stream is longer than the rest of the file");
        // A repeated stream block appends rather than replaces: two position blocks with vertex
        // count 3 give 6 positions.
        const std::size_t start = values.size();
        values.resize(start + count);
        m_Reader.ReadBytes(values.data() + start, static_cast<std::size_t>(count) * sizeof(V));
        // Indices pass flag 0, so they set no element bit.
        m_pMesh->m_HasElement |= flag;
        return true;
    }

    bool ReadBlock(int id, std::uint32_t size)
    {
        MeshFilter& mesh = *m_pMesh;
        // The vertex count read so far: a stream block before the header reads zero values yet
        // still marks its element present.
        const std::uint32_t v = mesh.m_VertexCount;
        switch (id)
        {
        case Header:
            // A repeated header overwrites the name and counts; streams already read keep their
            // lengths.
            mesh.m_MeshName = m_Reader.ReadString();
            mesh.m_VertexCount = m_Reader.Read<std::uint32_t>();
            mesh.m_IndexCount = m_Reader.Read<std::uint32_t>();
            if (m_Reader.Failed())
                return Reject(L"the file ends inside the mesh header");
            return true;
        case Positions: return ReadStream(mesh.m_Positions, v, VertexSemantic::POSITION);
        case Indices: return ReadStream(mesh.m_Indices, mesh.m_IndexCount, 0);
        case Normals: return ReadStream(mesh.m_Normals, v, VertexSemantic::NORMAL);
        case Binormals: return ReadStream(mesh.m_Binormals, v, VertexSemantic::BINORMAL);
        case Tangents: return ReadStream(mesh.m_Tangents, v, VertexSemantic::TANGENT);
        case Colors: return ReadStream(mesh.m_Colors, v, VertexSemantic::COLOR);
        // The count becomes 1 however many texture coordinate blocks appear.
        case TexCoords: mesh.m_TexCoordCount = 1; return ReadStream(mesh.m_TexCoords, v, VertexSemantic::TEXCOORD);
        case BlendIndices: return ReadStream(mesh.m_BlendIndices, v, VertexSemantic::BLENDINDICES);
        case BlendWeights: return ReadStream(mesh.m_BlendWeights, v, VertexSemantic::BLENDWEIGHTS);
        case AnimationClips: return ReadClips();
        case Skeleton: return SkipSkeleton();
        default:
            // Unknown ids are stepped over by their declared size; a size past the end of the file
            // fails the load.
            if (!m_Reader.Skip(size))
                return Reject(L"a block is longer than the rest of the file");
            return true;
        }
    }

    bool ReadClips()
    {
        const std::uint16_t clipCount = m_Reader.Read<std::uint16_t>();
        // Set as soon as the block is seen, even when it holds no clips.
        m_pMesh->m_HasAnimations = true;
        for (std::uint32_t c = 0; c < clipCount && !m_Reader.Failed(); ++c)
        {
            AnimationClip clip;
            clip.Name = m_Reader.ReadString();
            clip.Duration = m_Reader.Read<float>();
            clip.TicksPerSecond = m_Reader.Read<float>();
            const std::uint16_t keyCount = m_Reader.Read<std::uint16_t>();
            // Each key takes at least 6 bytes: never reserve more than fits.
            if (!Fits(keyCount, 6))
                return Reject(L"an animation clip has more keys than the file holds");
            // Bounded by the check above: at most the bytes left divided by 6.
            clip.Keys.reserve(keyCount);
            for (std::uint32_t k = 0; k < keyCount && !m_Reader.Failed(); ++k)
            {
                AnimationKey key;
                key.Tick = m_Reader.Read<float>();
                const std::uint16_t matrixCount = m_Reader.Read<std::uint16_t>();
                // Checked before the key's matrices are sized. Example: 3 matrices need 192 bytes
                // left.
                if (m_Reader.Failed() || !Fits(matrixCount, MatrixBytes))
                    return Reject(L"an animation key has more matrices than the file holds");
                key.BoneTransforms.resize(matrixCount);
                // MatrixBytes is 64-bit, so the byte count is worked out in 64 bits.
                m_Reader.ReadBytes(key.BoneTransforms.data(), matrixCount * MatrixBytes);
                clip.Keys.push_back(std::move(key));
            }
            m_pMesh->m_AnimationClips.push_back(std::move(clip));
        }
        // The loops stop early on a failed read; this one check turns any such stop into the
        // damage report.
        if (m_Reader.Failed())
            return Reject(L"the file ends inside the animation clips");
        return true;
    }

    bool SkipSkeleton()
    {
        // The skeleton is not kept; its records are only stepped over.
        const std::uint16_t boneCount = m_Reader.Read<std::uint16_t>();
        for (std::uint32_t b = 0; b < boneCount && !m_Reader.Failed(); ++b)
        {
            // Two bytes before the name length are skipped unread.
            m_Reader.Skip(2);
            // A negative name length is no name, as for length-prefixed strings:
            // seeking backwards could revisit the same bytes forever.
            const int nameLength = m_Reader.Read<std::int8_t>();
            // Example: a length of -5 skips 0 bytes, a length of 12 skips 12.
            m_Reader.Skip(nameLength > 0 ? static_cast<std::uint64_t>(nameLength) : 0);
            m_Reader.Skip(BoneTailBytes);
        }
        if (m_Reader.Failed())
            return Reject(L"the file ends inside the skeleton");
        return true;
    }

    BinaryReader& m_Reader;
    const std::wstring& m_Path;
    std::unique_ptr<MeshFilter> m_pMesh;
};
}

MeshFilter* MeshFilterLoader::ReadMesh(BinaryReader& reader, const std::wstring& path)
{
    // A fresh MeshReader per call, so no state is left over from an earlier parse.
    return MeshReader(reader, path).Read();
}

MeshFilter* MeshFilterLoader::LoadContent(const std::wstring& path)
{
    BinaryReader reader;
    reader.Open(path);
    // A file that is not there gives null before any reading.
    if (!reader.Exists())
        return nullptr;
    MeshFilter* pMesh = ReadMesh(reader, path);
    // Closed whether the parse succeeded or failed.
    reader.Close();
    return pMesh;
}

#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// A mesh as the generators build it, and its writer in the engine's .twm
// layout: version 1.1, then blocks {i8 id, u32 payload size, payload}, 0 last.
struct Float2
{
    float x, y;
};
struct Float3
{
    float x, y, z;
};

struct Float4
{
    float x, y, z, w;
};

// Row-major 4 x 4, rows one after another, as the engine stores bones.
struct TwmMatrix
{
    float m[16];
};

struct TwmKey
{
    float Tick;
    std::vector<TwmMatrix> Bones;
};

struct TwmClip
{
    std::string Name;
    float Duration;
    float TicksPerSecond;
    std::vector<TwmKey> Keys;
};

struct TwmMesh
{
    std::string Name;
    std::vector<Float3> Positions;
    std::vector<Float3> Normals;
    std::vector<Float3> Tangents;
    std::vector<Float3> Binormals;
    std::vector<Float2> TexCoords;
    std::vector<std::uint32_t> Indices;
    std::vector<Float4> BlendIndices;
    std::vector<Float4> BlendWeights;
    std::vector<TwmClip> Clips;
};

class TwmWriter
{
public:
    static bool Write(const TwmMesh& mesh, const std::string& path)
    {
        std::vector<std::uint8_t> out;
        Put<std::int8_t>(out, 1);
        Put<std::int8_t>(out, 1);
        const std::string name = mesh.Name.substr(0, 127);
        const auto vertexCount = static_cast<std::uint32_t>(mesh.Positions.size());
        const auto indexCount = static_cast<std::uint32_t>(mesh.Indices.size());
        BlockHeader(out, 1, static_cast<std::uint32_t>(1 + name.size() + 8));
        Put<std::int8_t>(out, static_cast<std::int8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        Put(out, vertexCount);
        Put(out, indexCount);
        Stream(out, 2, mesh.Positions, vertexCount);
        Stream(out, 3, mesh.Indices, indexCount);
        Stream(out, 4, mesh.Normals, vertexCount);
        Stream(out, 5, mesh.Binormals, vertexCount);
        Stream(out, 6, mesh.Tangents, vertexCount);
        Stream(out, 8, mesh.TexCoords, vertexCount);
        Stream(out, 9, mesh.BlendIndices, vertexCount);
        Stream(out, 10, mesh.BlendWeights, vertexCount);
        if (!mesh.Clips.empty())
            Clips(out, mesh.Clips);
        Put<std::int8_t>(out, 0);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return static_cast<bool>(file);
    }

private:
    // u16 clip count; per clip its name (i8 length + bytes), duration and
    // ticks per second, u16 key count; per key its tick, u16 bone count and
    // the matrices.
    static void Clips(std::vector<std::uint8_t>& out, const std::vector<TwmClip>& clips)
    {
        std::vector<std::uint8_t> payload;
        Put(payload, static_cast<std::uint16_t>(clips.size()));
        for (const TwmClip& clip : clips)
        {
            const std::string name = clip.Name.substr(0, 127);
            Put<std::int8_t>(payload, static_cast<std::int8_t>(name.size()));
            payload.insert(payload.end(), name.begin(), name.end());
            Put(payload, clip.Duration);
            Put(payload, clip.TicksPerSecond);
            Put(payload, static_cast<std::uint16_t>(clip.Keys.size()));
            for (const TwmKey& key : clip.Keys)
            {
                Put(payload, key.Tick);
                Put(payload, static_cast<std::uint16_t>(key.Bones.size()));
                for (const TwmMatrix& bone : key.Bones)
                    for (float value : bone.m)
                        Put(payload, value);
            }
        }
        BlockHeader(out, 11, static_cast<std::uint32_t>(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
    }

    template <class T>
    static void Put(std::vector<std::uint8_t>& out, T value)
    {
        // Grown, then copied into: an insert of the value's bytes makes
        // GCC 12 warn falsely of an overflow (-Wstringop-overflow).
        const std::size_t at = out.size();
        out.resize(at + sizeof(T));
        std::memcpy(out.data() + at, &value, sizeof(T));
    }
    static void BlockHeader(std::vector<std::uint8_t>& out, int id, std::uint32_t size)
    {
        Put<std::int8_t>(out, static_cast<std::int8_t>(id));
        Put(out, size);
    }
    // Streams that do not cover every vertex are left out rather than written short.
    template <class T>
    static void Stream(std::vector<std::uint8_t>& out, int id, const std::vector<T>& values, std::uint32_t count)
    {
        if (values.empty() || values.size() != count)
            return;
        BlockHeader(out, id, static_cast<std::uint32_t>(values.size() * sizeof(T)));
        const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
        out.insert(out.end(), p, p + values.size() * sizeof(T));
    }
};

#pragma once
// Skinned test meshes made from the sample Resources/Meshes/SkinnedCube.twm
// (a unit cube on two bones: the lower half follows bone 0, the upper half
// bone 1), with the sample's clips replaced by the caller's, or with none.
#include "tests/content/ByteWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace skinnedmesh
{
// Keys of (tick, x offset of the upper half); bone 0 stays at rest.
struct Clip
{
    std::string Name;
    float Duration = 1.0f;
    float TicksPerSecond = 1.0f;
    std::vector<std::pair<float, float>> Keys;
};

inline void Translation(ByteWriter& w, float x) { w.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1}); }

// False when the sample cannot be read or the copy was not written whole.
inline bool WriteSkinnedCube(const std::filesystem::path& path, const std::vector<Clip>& clips)
{
    std::ifstream in("Resources/Meshes/SkinnedCube.twm", std::ios::binary);
    const std::vector<std::uint8_t> sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (sample.size() < 3)
        return false;
    ByteWriter out;
    out.Version();
    std::size_t at = 2;
    while (at + 5 <= sample.size() && sample[at] != 0)
    {
        const int id = static_cast<std::int8_t>(sample[at]);
        std::uint32_t size = 0;
        for (int i = 0; i < 4; ++i)
            size |= static_cast<std::uint32_t>(sample[at + 1 + i]) << (8 * i);
        if (at + 5 + size > sample.size())
            return false;
        // Every block but the sample's clips, as it is.
        if (id != 11)
            for (std::size_t i = at; i < at + 5 + size; ++i)
                out.Put(sample[i]);
        at += 5 + size;
    }
    if (!clips.empty())
    {
        ByteWriter block;
        block.U16(static_cast<unsigned>(clips.size()));
        for (const Clip& clip : clips)
        {
            block.I8(static_cast<int>(clip.Name.size())).Text(clip.Name).F32(clip.Duration).F32(clip.TicksPerSecond);
            block.U16(static_cast<unsigned>(clip.Keys.size()));
            for (const auto& [tick, offset] : clip.Keys)
            {
                block.F32(tick).U16(2);
                Translation(block, 0.0f);
                Translation(block, offset);
            }
        }
        out.Block(11, static_cast<std::uint32_t>(block.Size()));
        for (std::uint8_t byte : block.Bytes())
            out.Put(byte);
    }
    out.End();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.Bytes().data()), static_cast<std::streamsize>(out.Size()));
    file.close();
    return file.good();
}
}

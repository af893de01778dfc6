#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One mip level of one array slice: where its bytes start in the pixel block
// and how they are laid out (rows of texels, or of 4x4 blocks when compressed).
struct ImageSubresource
{
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::size_t Offset = 0;
    std::uint32_t RowPitch = 0;
    std::uint32_t RowCount = 0;
    std::uint32_t SlicePitch = 0;
};

// A decoded image on the CPU, ready for a texture upload. Format is a DXGI
// format number. Subresources are ordered slice by slice, each slice's mips
// from the largest: index = slice * MipLevels + mip. A cube map has six
// slices per cube (ArraySize counts them all).
struct ImageData
{
    std::uint32_t Format = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t ArraySize = 0;
    std::uint32_t MipLevels = 0;
    bool IsCube = false;
    std::vector<ImageSubresource> Subresources;
    std::vector<std::uint8_t> Pixels;

    const std::uint8_t* GetPixels(std::uint32_t slice, std::uint32_t mip) const
    {
        return Pixels.data() + Subresources[slice * MipLevels + mip].Offset;
    }
};

// Limits of what the readers accept; larger claims are refused before any
// allocation (they match what a 2D texture of the engine's platform may be).
namespace ImageLimits
{
constexpr std::uint32_t MaxDimension = 16384;
constexpr std::uint32_t MaxArraySize = 2048;
constexpr std::uint64_t MaxBytes = 1024ull * 1024ull * 1024ull;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// A decoded picture (RGBA8, one mip): 16384 x 4096 or 8192 x 8192 at most.
constexpr std::uint64_t MaxPictureBytes = 256ull * 1024ull * 1024ull;
#else
// Fuzz builds refuse smaller pictures: large ones only slow the search down
// and take the same path.
constexpr std::uint64_t MaxPictureBytes = 16ull * 1024ull * 1024ull;
#endif
}

// Reads a whole image file; false, with the reason in *pReason when given,
// when it is missing, no regular file, larger than MaxBytes or unreadable.
bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* pReason = nullptr);

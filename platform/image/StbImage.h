#pragma once
#include "platform/errors/HResult.h"
#include "platform/image/ImageData.h"

// TGA (RLE, 8/16/24/32-bit, either row order) and the common picture
// formats (PNG, JPEG, BMP, GIF's first frame) decoded to one RGBA8 mip,
// rows top-down, alpha 1 where the file has none. Always UNORM: no file
// metadata turns a picture into an sRGB texture.
// The header is checked before decoding: a side above
// ImageLimits::MaxDimension, or RGBA8 texels above ImageLimits::MaxPictureBytes,
// is refused. A picture whose data ends before all it claims is a failure.
// On failure *pReason (when given) says why, in words.
HRESULT LoadTgaFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image,
                          std::string* pReason = nullptr);
HRESULT LoadTgaFromFile(const std::string& path, ImageData& image, std::string* pReason = nullptr);
HRESULT LoadPictureFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image,
                              std::string* pReason = nullptr);
HRESULT LoadPictureFromFile(const std::string& path, ImageData& image, std::string* pReason = nullptr);
// What the picture's header claims it takes decoded (RGBA8, one mip), found
// without decoding it; 0 when the header cannot be read (decoding then fails
// and says why).
std::uint64_t PictureBytesClaimed(const std::uint8_t* pData, std::size_t size);

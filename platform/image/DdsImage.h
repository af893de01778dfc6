#pragma once
#include "platform/errors/HResult.h"
#include "platform/image/ImageData.h"

// DDS files: the legacy pixel-format header (DXT1-5, ATI1/2, BC4/5, the
// common RGB/luminance/alpha masks, the float FourCC codes) and the DX10
// header (any DXGI format with a known size), with mip chains, arrays and
// cube maps. Packed 16/24-bit and BGR(A/X) layouts are widened to RGBA8.
// A header that does not agree with the data fails; nothing is allocated
// before the sizes are checked against the bytes present. What is wrong
// with a file that fails goes to *pReason, when given.
HRESULT LoadDdsFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image,
                          std::string* pReason = nullptr);
// A file that cannot be read fails with its reason in *pReason, when given.
HRESULT LoadDdsFromFile(const std::string& path, ImageData& image, std::string* pReason = nullptr);

// Bytes per texel (uncompressed) or per 4x4 block (compressed) of a DXGI
// format; 0 when the readers do not know it.
std::uint32_t ImageFormatBytes(std::uint32_t format, bool* pBlockCompressed);

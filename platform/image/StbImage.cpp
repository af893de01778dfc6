#include "platform/image/StbImage.h"

#include <climits>

// Our own copy of the decoder: its reader is ours, so every read is seen,
// and pictures larger than a texture may be are refused (below) from their
// header before anything is decoded.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#include <stb_image.h>

#include <algorithm>
#include <cstring>

namespace
{
const HRESULT InvalidData = HResultFromWin32(ERROR_INVALID_DATA);
const HRESULT NotSupported = HResultFromWin32(ERROR_NOT_SUPPORTED);

HRESULT Refuse(HRESULT hr, std::string* pReason, const std::string& reason)
{
    if (pReason)
        *pReason = reason;
    return hr;
}

std::string DecoderReason()
{
    const char* pReason = stbi_failure_reason();
    return pReason ? pReason : "no reason given";
}

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height) + " texels"; }

// The decoder reads the bytes through stb's reader callbacks, which see every
// read. A picture cut short makes it ask past the end, where stb would go on
// with zeros (or leave rows unwritten) and report success.
struct CheckedSource
{
    const std::uint8_t* pData = nullptr;
    std::size_t Size = 0;
    std::size_t At = 0;
    const stbi__context* pContext = nullptr;
    bool Overran = false;
};

int SourceRead(void* pUser, char* pOut, int wanted)
{
    auto& source = *static_cast<CheckedSource*>(pUser);
    const std::size_t given = std::min(source.Size - source.At, static_cast<std::size_t>(std::max(wanted, 0)));
    std::memcpy(pOut, source.pData + source.At, given);
    source.At += given;
    // stb's own buffer is refilled whenever it runs dry, and may come back
    // short at the end of a whole file: only a refill that finds nothing is a
    // read past the end. A read of rows of pixels must get all it asks for.
    const bool refill = reinterpret_cast<const stbi_uc*>(pOut) == source.pContext->buffer_start;
    if (refill ? given == 0 : given < static_cast<std::size_t>(std::max(wanted, 0)))
        source.Overran = true;
    return static_cast<int>(given);
}

void SourceSkip(void* pUser, int count)
{
    auto& source = *static_cast<CheckedSource*>(pUser);
    const std::size_t left = source.Size - source.At;
    if (count > 0 && static_cast<std::size_t>(count) > left)
        source.Overran = true;
    source.At += std::min(left, static_cast<std::size_t>(std::max(count, 0)));
}

int SourceEof(void* pUser)
{
    const auto& source = *static_cast<const CheckedSource*>(pUser);
    return source.At >= source.Size ? 1 : 0;
}

bool IsTga(const std::uint8_t* pData, std::size_t size)
{
    stbi__context context;
    stbi__start_mem(&context, pData, static_cast<int>(size));
    return stbi__tga_test(&context) != 0;
}

HRESULT Decode(const std::uint8_t* pData, std::size_t size, ImageData& image, std::string* pReason)
{
    image = ImageData();
    if (!pData || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return Refuse(InvalidData, pReason, "the file is empty or too large");
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(pData, static_cast<int>(size), &width, &height, &channels))
        return Refuse(NotSupported, pReason, "the picture cannot be read: " + DecoderReason());
    // The header's claims are checked before anything is decoded: a few
    // bytes may claim a picture of gigabytes.
    if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > ImageLimits::MaxDimension ||
        static_cast<std::uint32_t>(height) > ImageLimits::MaxDimension)
        return Refuse(InvalidData, pReason,
                      "the picture claims " + Size(width, height) + "; no side may pass " +
                          std::to_string(ImageLimits::MaxDimension));
    const std::uint64_t decodedBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    if (decodedBytes > ImageLimits::MaxBytes)
        return Refuse(InvalidData, pReason,
                      "the picture claims " + Size(width, height) + ": decoded it would take " +
                          std::to_string(decodedBytes >> 20) + " MiB, more than the limit of " +
                          std::to_string(ImageLimits::MaxBytes >> 20) + " MiB");
    stbi__context context;
    CheckedSource source;
    source.pData = pData;
    source.Size = size;
    source.pContext = &context;
    stbi_io_callbacks callbacks{&SourceRead, &SourceSkip, &SourceEof};
    stbi__start_callbacks(&context, &callbacks, &source);
    stbi_uc* pPixels = stbi__load_and_postprocess_8bit(&context, &width, &height, &channels, 4);
    if (pPixels && source.Overran)
    {
        stbi_image_free(pPixels);
        return Refuse(InvalidData, pReason, "the picture is cut short: its data ends before the " + Size(width, height) +
                                                " it claims");
    }
    if (!pPixels)
        return Refuse(InvalidData, pReason, "the picture cannot be decoded: " + DecoderReason());
    ImageSubresource sub;
    sub.Width = static_cast<std::uint32_t>(width);
    sub.Height = static_cast<std::uint32_t>(height);
    sub.RowPitch = sub.Width * 4;
    sub.RowCount = sub.Height;
    sub.SlicePitch = sub.RowPitch * sub.RowCount;
    image.Format = 28; // R8G8B8A8_UNORM
    image.Width = sub.Width;
    image.Height = sub.Height;
    image.ArraySize = 1;
    image.MipLevels = 1;
    image.Pixels.assign(pPixels, pPixels + sub.SlicePitch);
    image.Subresources.push_back(sub);
    stbi_image_free(pPixels);
    return S_OK;
}

template <class Load>
HRESULT FromFile(const std::string& path, ImageData& image, std::string* pReason, Load load)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadImageFile(path, bytes))
    {
        image = ImageData();
        return Refuse(HResultFromWin32(ERROR_FILE_NOT_FOUND), pReason, "the file cannot be read");
    }
    return load(bytes.data(), bytes.size(), image, pReason);
}
}

HRESULT LoadTgaFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image, std::string* pReason)
{
    image = ImageData();
    if (!pData || size == 0 || size > static_cast<std::size_t>(INT_MAX) || !IsTga(pData, size))
        return Refuse(InvalidData, pReason, "the file holds no TGA picture");
    return Decode(pData, size, image, pReason);
}

HRESULT LoadPictureFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image, std::string* pReason)
{
    image = ImageData();
    // TGA has no signature; it is only read when asked for by name.
    if (pData && size > 0 && size <= static_cast<std::size_t>(INT_MAX) && IsTga(pData, size))
    {
        stbi__context context;
        stbi__start_mem(&context, pData, static_cast<int>(size));
        if (!stbi__png_test(&context) && !stbi__bmp_test(&context) && !stbi__gif_test(&context) &&
            !stbi__jpeg_test(&context))
            return Refuse(NotSupported, pReason, "the picture's format is not known by its signature");
    }
    return Decode(pData, size, image, pReason);
}

HRESULT LoadTgaFromFile(const std::string& path, ImageData& image, std::string* pReason)
{
    return FromFile(path, image, pReason, LoadTgaFromMemory);
}

HRESULT LoadPictureFromFile(const std::string& path, ImageData& image, std::string* pReason)
{
    return FromFile(path, image, pReason, LoadPictureFromMemory);
}

#include "platform/image/StbImage.h"

#include <climits>

// Our own copy of the decoder, so its size limit is ours: pictures larger
// than a texture may be are refused before they are decoded.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#include <stb_image.h>

namespace
{
const HRESULT InvalidData = HResultFromWin32(ERROR_INVALID_DATA);
const HRESULT NotSupported = HResultFromWin32(ERROR_NOT_SUPPORTED);

bool IsTga(const std::uint8_t* pData, std::size_t size)
{
    stbi__context context;
    stbi__start_mem(&context, pData, static_cast<int>(size));
    return stbi__tga_test(&context) != 0;
}

HRESULT Decode(const std::uint8_t* pData, std::size_t size, ImageData& image)
{
    image = ImageData();
    if (!pData || size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return InvalidData;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(pData, static_cast<int>(size), &width, &height, &channels))
        return NotSupported;
    if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > ImageLimits::MaxDimension ||
        static_cast<std::uint32_t>(height) > ImageLimits::MaxDimension)
        return InvalidData;
    stbi_uc* pPixels = stbi_load_from_memory(pData, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pPixels)
        return InvalidData;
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
HRESULT FromFile(const std::string& path, ImageData& image, Load load)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadImageFile(path, bytes))
    {
        image = ImageData();
        return HResultFromWin32(ERROR_FILE_NOT_FOUND);
    }
    return load(bytes.data(), bytes.size(), image);
}
}

HRESULT LoadTgaFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image)
{
    image = ImageData();
    if (!pData || size == 0 || size > static_cast<std::size_t>(INT_MAX) || !IsTga(pData, size))
        return InvalidData;
    return Decode(pData, size, image);
}

HRESULT LoadPictureFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image)
{
    image = ImageData();
    // TGA has no signature; it is only read when asked for by name.
    if (pData && size > 0 && size <= static_cast<std::size_t>(INT_MAX) && IsTga(pData, size))
    {
        stbi__context context;
        stbi__start_mem(&context, pData, static_cast<int>(size));
        if (!stbi__png_test(&context) && !stbi__bmp_test(&context) && !stbi__gif_test(&context) &&
            !stbi__jpeg_test(&context))
            return NotSupported;
    }
    return Decode(pData, size, image);
}

HRESULT LoadTgaFromFile(const std::string& path, ImageData& image) { return FromFile(path, image, LoadTgaFromMemory); }
HRESULT LoadPictureFromFile(const std::string& path, ImageData& image)
{
    return FromFile(path, image, LoadPictureFromMemory);
}

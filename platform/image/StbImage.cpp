#include "platform/image/StbImage.h"

#include <climits>
#include <cstdlib>

// Our own copy of the decoder: its reader is ours, so every read is seen,
// and pictures larger than a texture may be are refused (below) from their
// header before anything is decoded.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// Zeroed blocks: a JPEG whose scan comes before the quantization or Huffman
// table it names would otherwise decode with whatever the heap last held.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#include <algorithm>
#include <cstring>
#include <stb_image.h>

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

enum class Kind
{
    Png,
    Gif,
    Jpeg,
    Bmp,
    Tga,
};

// The format the decoder will take the bytes for, in its own order of tests.
Kind KindOf(const std::uint8_t* pData, std::size_t size)
{
    stbi__context context;
    stbi__start_mem(&context, pData, static_cast<int>(size));
    if (stbi__png_test(&context))
        return Kind::Png;
    if (stbi__bmp_test(&context))
        return Kind::Bmp;
    if (stbi__gif_test(&context))
        return Kind::Gif;
    if (stbi__jpeg_test(&context))
        return Kind::Jpeg;
    return Kind::Tga;
}

// The file's bytes as the decoder reads them: 0 past the end.
class Bytes
{
public:
    Bytes(const std::uint8_t* pData, std::size_t size) : m_pData(pData), m_Size(size) {}
    std::uint64_t operator[](std::size_t i) const { return i < m_Size ? m_pData[i] : 0u; }
    std::uint64_t Le16(std::size_t i) const { return (*this)[i] | (*this)[i + 1] << 8; }
    std::uint64_t Le32(std::size_t i) const { return Le16(i) | Le16(i + 2) << 16; }
    std::uint64_t Be32(std::size_t i) const
    {
        return (*this)[i] << 24 | (*this)[i + 1] << 16 | (*this)[i + 2] << 8 | (*this)[i + 3];
    }
    std::size_t Size() const { return m_Size; }

private:
    const std::uint8_t* m_pData;
    std::size_t m_Size;
};

// True when a TGA or an uncompressed BMP is too short for the pixels its
// header claims; the decoder would fill the rest in. An RLE packet covers at
// most 128 pixels, which bounds an RLE TGA from below.
// Asked before decoding, so such a file never gets its full-size buffer;
// the checked reader above catches any other cut while the decoder runs.
bool CutShort(const Bytes& bytes, Kind kind, std::uint64_t width, std::uint64_t height)
{
    if (kind == Kind::Tga)
    {
        std::uint64_t header = 18 + bytes[0];
        if (bytes[1] == 1) // colour map: entries of whole bytes
            header += bytes.Le16(5) * ((bytes[7] + 7) / 8);
        const std::uint64_t pixelBytes = (bytes[16] + 7) / 8;
        const std::uint64_t pixels = width * height;
        const std::uint64_t data = bytes[2] >= 8 ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
        return bytes.Size() < header + data;
    }
    if (kind == Kind::Bmp)
    {
        const std::uint64_t headerSize = bytes.Le32(14);
        const bool core = headerSize == 12;
        const std::uint64_t bits = bytes.Le16(core ? 24 : 28);
        const std::uint64_t compression = core ? 0 : bytes.Le32(30);
        if (compression != 0 && compression != 3) // 3: bit fields, still one value per pixel
            return false;
        // Rows are padded to 4 bytes; the last row's padding may be missing.
        const std::uint64_t rowBytes = (width * bits + 31) / 32 * 4;
        return bytes.Size() < 14 + headerSize + rowBytes * (height - 1) + (width * bits + 7) / 8;
    }
    return false;
}

// The PNG decoder grows its buffer to a data chunk's length before it reads
// the chunk: a length past the end of the file would reserve up to 1 GiB for
// a file of a few bytes. Every chunk up to IEND must lie inside the file (the
// decoder fails without IEND as well).
bool PngChunksFit(const Bytes& bytes)
{
    constexpr std::uint64_t End = 0x49454E44; // "IEND"
    for (std::size_t i = 8; i + 12 <= bytes.Size();)
    {
        const std::uint64_t length = bytes.Be32(i);
        if (length > bytes.Size() - i - 12)
            return false;
        if (bytes.Be32(i + 4) == End)
            return true;
        i += 12 + length;
    }
    return false;
}

// The JPEG decoder stores a Huffman table's symbols in room for 256 without
// checking the sixteen counts that say how many follow; a table claiming more
// would overwrite the decoder's other tables. Walks the markers as the
// decoder does (segments by their length, entropy-coded data byte by byte)
// and refuses such a table.
bool HuffmanTablesFit(const Bytes& bytes)
{
    std::size_t i = 2; // past the start-of-image marker
    while (i + 1 < bytes.Size())
    {
        const std::uint64_t marker = bytes[i + 1];
        if (bytes[i] != 0xFF || marker == 0xFF)
        {
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
        {
            i += 2; // a stuffed zero or a marker without a length
            continue;
        }
        if (marker == 0xD9)
            return true; // end of image
        const std::size_t length = bytes[i + 2] << 8 | bytes[i + 3];
        if (length < 2)
            return true; // the decoder gives up here
        if (marker == 0xC4)
            for (std::size_t table = i + 4; table < i + 2 + length;)
            {
                std::uint64_t symbols = 0;
                for (std::size_t k = 1; k <= 16; ++k)
                    symbols += bytes[table + k];
                if (symbols > 256)
                    return false;
                table += 17 + symbols;
            }
        i += 2 + length;
    }
    return true;
}

// What stb's memory reader can take: some bytes, their count an int.
bool Readable(const std::uint8_t* pData, std::size_t size)
{
    return pData && size > 0 && size <= static_cast<std::size_t>(INT_MAX);
}

// The picture's size from its header, read only once the header is safe
// to read (bytes that are Readable).
HRESULT ReadSize(const Bytes& bytes, const std::uint8_t* pData, Kind kind, int& width, int& height,
                 std::string* pReason)
{
    // Reading a JPEG's header already builds its Huffman tables.
    if (kind == Kind::Jpeg && !HuffmanTablesFit(bytes))
        return Refuse(InvalidData, pReason, "a Huffman table of the JPEG claims more than 256 symbols");
    if (kind == Kind::Png && !PngChunksFit(bytes))
        return Refuse(InvalidData, pReason, "a PNG chunk runs past the end of the file, or IEND is missing");
    int channels = 0;
    if (!stbi_info_from_memory(pData, static_cast<int>(bytes.Size()), &width, &height, &channels))
        return Refuse(NotSupported, pReason, "the picture cannot be read: " + DecoderReason());
    return S_OK;
}

// Bytes that are Readable, taken by the decoder for a picture of this kind.
HRESULT Decode(const std::uint8_t* pData, std::size_t size, Kind kind, ImageData& image, std::string* pReason)
{
    const Bytes bytes(pData, size);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (const HRESULT hr = ReadSize(bytes, pData, kind, width, height, pReason); FAILED(hr))
        return hr;
    // The header's claims are checked before anything is decoded: a few
    // bytes may claim a picture of gigabytes.
    if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > ImageLimits::MaxDimension ||
        static_cast<std::uint32_t>(height) > ImageLimits::MaxDimension)
        return Refuse(InvalidData, pReason,
                      "the picture claims " + Size(width, height) + "; no side may pass " +
                          std::to_string(ImageLimits::MaxDimension));
    const std::uint64_t decodedBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
    if (decodedBytes > ImageLimits::MaxPictureBytes)
        return Refuse(InvalidData, pReason,
                      "the picture claims " + Size(width, height) + ": decoded it would take " +
                          std::to_string(decodedBytes >> 20) + " MiB, more than the limit of " +
                          std::to_string(ImageLimits::MaxPictureBytes >> 20) + " MiB");
    // Refused before the decoder allocates for a claim the bytes cannot hold.
    if (CutShort(bytes, kind, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return Refuse(InvalidData, pReason,
                      "the picture is cut short: the file is too small for the " + Size(width, height) + " it claims");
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
        return Refuse(InvalidData, pReason,
                      "the picture is cut short: its data ends before the " + Size(width, height) + " it claims");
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
    if (!ReadImageFile(path, bytes, pReason))
    {
        image = ImageData();
        return HResultFromWin32(ERROR_FILE_NOT_FOUND);
    }
    return load(bytes.data(), bytes.size(), image, pReason);
}
}

HRESULT LoadTgaFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image, std::string* pReason)
{
    image = ImageData();
    if (!Readable(pData, size) || !IsTga(pData, size))
        return Refuse(InvalidData, pReason, "the file holds no TGA picture");
    return Decode(pData, size, KindOf(pData, size), image, pReason);
}

HRESULT LoadPictureFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image, std::string* pReason)
{
    image = ImageData();
    if (!Readable(pData, size))
        return Refuse(InvalidData, pReason, "the file is empty or too large");
    const Kind kind = KindOf(pData, size);
    // TGA has no signature; it is only read when asked for by name.
    if (kind == Kind::Tga && IsTga(pData, size))
        return Refuse(NotSupported, pReason, "the picture's format is not known by its signature");
    return Decode(pData, size, kind, image, pReason);
}

std::uint64_t PictureBytesClaimed(const std::uint8_t* pData, std::size_t size)
{
    if (!Readable(pData, size))
        return 0;
    int width = 0;
    int height = 0;
    if (FAILED(ReadSize(Bytes(pData, size), pData, KindOf(pData, size), width, height, nullptr)) || width <= 0 ||
        height <= 0)
        return 0;
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4u;
}

HRESULT LoadTgaFromFile(const std::string& path, ImageData& image, std::string* pReason)
{
    return FromFile(path, image, pReason, LoadTgaFromMemory);
}

HRESULT LoadPictureFromFile(const std::string& path, ImageData& image, std::string* pReason)
{
    return FromFile(path, image, pReason, LoadPictureFromMemory);
}

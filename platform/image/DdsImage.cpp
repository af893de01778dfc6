/*
 * Parses a DDS file held in memory into an ImageData. It checks the magic and the header, then
 * takes the format, array size and cube flag either from the DX10 extension header or from the
 * legacy pixel format and caps. Next it checks dimensions, array size and mip count, and lays out
 * every subresource against the size limit and the file length before allocating anything. Only
 * then does it copy the texels, or widen them to FormatRgba8. Each refusal goes through Refuse
 * with a readable reason, and the image is left empty on every failure.
 */
#include "platform/image/DdsImage.h"

#include <cstring>
#include <string>

namespace
{
// Packs little-endian with a in the low byte, so FourCC('D','D','S',' ') is 0x20534444, the value
// ReadU32 yields from a file that starts with the bytes "DDS ".
constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24);
}

constexpr std::uint32_t DdsMagic = FourCC('D', 'D', 'S', ' ');
// The header after the magic number; LoadDdsFromMemory refuses any file whose header Size field
// differs from this.
constexpr std::uint32_t HeaderSize = 124;
constexpr std::uint32_t PixelFormatSize = 32;
constexpr std::uint32_t Dx10HeaderSize = 20;

constexpr std::uint32_t FlagMipCount = 0x20000;
constexpr std::uint32_t PfAlphaPixels = 0x1;
constexpr std::uint32_t PfAlpha = 0x2;
constexpr std::uint32_t PfFourCC = 0x4;
constexpr std::uint32_t PfRgb = 0x40;
constexpr std::uint32_t PfLuminance = 0x20000;
constexpr std::uint32_t PfBumpDuDv = 0x80000;
constexpr std::uint32_t Caps2Cubemap = 0x200;
constexpr std::uint32_t Caps2AllFaces = 0xFC00;
constexpr std::uint32_t Caps2Volume = 0x200000;
constexpr std::uint32_t Dx10MiscCube = 0x4;
constexpr std::uint32_t Dimension1D = 2;
constexpr std::uint32_t Dimension2D = 3;
constexpr std::uint32_t Dimension3D = 4;

// The single format every Conversion widens into, 4 bytes per texel.
constexpr std::uint32_t FormatRgba8 = 28;

const HRESULT InvalidData = HResultFromWin32(ERROR_INVALID_DATA);
const HRESULT NotSupported = HResultFromWin32(ERROR_NOT_SUPPORTED);

// Stores the reason only when a pointer is given and passes hr back unchanged, so each refusal is
// a single return statement.
HRESULT Refuse(HRESULT hr, std::string* pReason, const std::string& reason)
{
    if (pReason)
        *pReason = reason;
    return hr;
}

// Inserts commas from the right: "1234567" has 7 digits, gets a comma at 4, giving "1234,567",
// then at 1, giving "1,234,567"; with 3 digits or fewer nothing is inserted.
std::string Count(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

struct PixelFormat
{
    std::uint32_t Size, Flags, FourCC, BitCount, RMask, GMask, BMask, AMask;
};

struct Header
{
    std::uint32_t Size, Flags, Height, Width, PitchOrLinearSize, Depth, MipCount;
    PixelFormat Format;
    std::uint32_t Caps, Caps2;
};

// Assembles the value byte by byte, so the result is little-endian whatever the host byte order
// and needs no alignment.
std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// How legacy data reaches the image: as it is, or widened to RGBA8.
enum class Conversion
{
    None,
    Bgra8, // B8G8R8A8
    Bgrx8, // B8G8R8X8
    Rgbx8, // R8G8B8X8
    Bgr8,  // 24-bit B8G8R8
    B5G6R5,
    B5G5R5A1,
    B4G4R4A4,
};

struct SourceFormat
{
    std::uint32_t Format = 0;      // what the image holds
    // Read only when Convert is not None; otherwise the file's texel size is ImageFormatBytes of
    // Format.
    std::uint32_t SourceBytes = 0; // per texel in the file, when converted
    Conversion Convert = Conversion::None;
};

// All four masks must match exactly, so an unused channel must have a mask of 0.
bool IsMask(const PixelFormat& pf, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return pf.RMask == r && pf.GMask == g && pf.BMask == b && pf.AMask == a;
}

// Checks the flags in a fixed order, and the first flag that is set decides: a FourCC code that is
// not listed returns false and never falls through to the RGB masks, and a luminance flag likewise
// never reaches the alpha or bump checks. Fields not assigned keep the caller's defaults, so a
// plain out.Format means no conversion.
bool LegacyFormat(const PixelFormat& pf, SourceFormat& out)
{
    if (pf.Flags & PfFourCC)
    {
        switch (pf.FourCC)
        {
        case FourCC('D', 'X', 'T', '1'): out.Format = 71; return true;
        case FourCC('D', 'X', 'T', '2'):
        case FourCC('D', 'X', 'T', '3'): out.Format = 74; return true;
        case FourCC('D', 'X', 'T', '4'):
        case FourCC('D', 'X', 'T', '5'): out.Format = 77; return true;
        case FourCC('A', 'T', 'I', '1'):
        case FourCC('B', 'C', '4', 'U'): out.Format = 80; return true;
        case FourCC('B', 'C', '4', 'S'): out.Format = 81; return true;
        case FourCC('A', 'T', 'I', '2'):
        case FourCC('B', 'C', '5', 'U'): out.Format = 83; return true;
        case FourCC('B', 'C', '5', 'S'): out.Format = 84; return true;
        case 36: out.Format = 11; return true;  // A16B16G16R16
        case 110: out.Format = 13; return true; // Q16W16V16U16
        case 111: out.Format = 54; return true; // R16F
        case 112: out.Format = 34; return true; // G16R16F
        case 113: out.Format = 10; return true; // A16B16G16R16F
        case 114: out.Format = 41; return true; // R32F
        case 115: out.Format = 16; return true; // G32R32F
        case 116: out.Format = 2; return true;  // A32B32G32R32F
        default: return false;
        }
    }
    if (pf.Flags & PfRgb)
    {
        switch (pf.BitCount)
        {
        case 32:
            // These bytes already lie in the file as R, G, B, A, so they are copied with no
            // conversion.
            if (IsMask(pf, 0xff, 0xff00, 0xff0000, 0xff000000))
            {
                out.Format = FormatRgba8;
                return true;
            }
            if (IsMask(pf, 0xff0000, 0xff00, 0xff, 0xff000000))
            {
                out = {FormatRgba8, 4, Conversion::Bgra8};
                return true;
            }
            if (IsMask(pf, 0xff0000, 0xff00, 0xff, 0))
            {
                out = {FormatRgba8, 4, Conversion::Bgrx8};
                return true;
            }
            if (IsMask(pf, 0xff, 0xff00, 0xff0000, 0))
            {
                out = {FormatRgba8, 4, Conversion::Rgbx8};
                return true;
            }
            // This mask and the two after it keep their packed layout and need no conversion.
            if (IsMask(pf, 0x3ff, 0xffc00, 0x3ff00000, 0xc0000000))
            {
                out.Format = 24;
                return true;
            }
            if (IsMask(pf, 0xffff, 0xffff0000, 0, 0))
            {
                out.Format = 35;
                return true;
            }
            if (IsMask(pf, 0xffffffff, 0, 0, 0))
            {
                out.Format = 41;
                return true;
            }
            return false;
        case 24:
            if (IsMask(pf, 0xff0000, 0xff00, 0xff, 0))
            {
                out = {FormatRgba8, 3, Conversion::Bgr8};
                return true;
            }
            return false;
        case 16:
            if (IsMask(pf, 0xf800, 0x7e0, 0x1f, 0))
            {
                out = {FormatRgba8, 2, Conversion::B5G6R5};
                return true;
            }
            if (IsMask(pf, 0x7c00, 0x3e0, 0x1f, 0x8000))
            {
                out = {FormatRgba8, 2, Conversion::B5G5R5A1};
                return true;
            }
            if (IsMask(pf, 0xf00, 0xf0, 0xf, 0xf000))
            {
                out = {FormatRgba8, 2, Conversion::B4G4R4A4};
                return true;
            }
            return false;
        default: return false;
        }
    }
    if (pf.Flags & PfLuminance)
    {
        if (pf.BitCount == 8 && pf.RMask == 0xff)
        {
            out.Format = 61;
            return true;
        }
        if (pf.BitCount == 16 && pf.RMask == 0xffff)
        {
            out.Format = 56;
            return true;
        }
        // Needs PfAlphaPixels as well as the masks; without that flag a 16-bit luminance file with
        // these masks is refused.
        if (pf.BitCount == 16 && (pf.Flags & PfAlphaPixels) && pf.RMask == 0xff && pf.AMask == 0xff00)
        {
            out.Format = 49;
            return true;
        }
        return false;
    }
    if ((pf.Flags & PfAlpha) && pf.BitCount == 8)
    {
        out.Format = 65;
        return true;
    }
    if ((pf.Flags & PfBumpDuDv) && pf.BitCount == 16 && pf.RMask == 0xff && pf.GMask == 0xff00)
    {
        out.Format = 51;
        return true;
    }
    return false;
}

// Rounds to the nearest 8-bit value: with 5 bits max is 31, so 31 becomes (7905 + 15) / 31 = 255
// and 16 becomes (4080 + 15) / 31 = 132.
std::uint8_t Expand(std::uint32_t value, std::uint32_t bits)
{
    const std::uint32_t max = (1u << bits) - 1u;
    return static_cast<std::uint8_t>((value * 255u + max / 2u) / max);
}

// d always receives 4 bytes in R, G, B, A order; s holds SourceBytes bytes. Bgr8 shares the Bgrx8
// case and reads only s[0] to s[2].
void ConvertTexel(Conversion convert, const std::uint8_t* s, std::uint8_t* d)
{
    switch (convert)
    {
    case Conversion::Bgra8:
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = s[3];
        break;
    case Conversion::Bgrx8:
    case Conversion::Bgr8:
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = 255;
        break;
    case Conversion::Rgbx8:
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 255;
        break;
    case Conversion::B5G6R5:
    {
        // The two file bytes form a little-endian 16-bit value with red in the top 5 bits: 0xF800
        // gives red 255, green 0 and blue 0.
        const std::uint32_t v = s[0] | (s[1] << 8);
        d[0] = Expand((v >> 11) & 0x1f, 5);
        d[1] = Expand((v >> 5) & 0x3f, 6);
        d[2] = Expand(v & 0x1f, 5);
        d[3] = 255;
        break;
    }
    case Conversion::B5G5R5A1:
    {
        const std::uint32_t v = s[0] | (s[1] << 8);
        d[0] = Expand((v >> 10) & 0x1f, 5);
        d[1] = Expand((v >> 5) & 0x1f, 5);
        d[2] = Expand(v & 0x1f, 5);
        // The single alpha bit becomes fully opaque or fully transparent.
        d[3] = (v & 0x8000) ? 255 : 0;
        break;
    }
    case Conversion::B4G4R4A4:
    {
        const std::uint32_t v = s[0] | (s[1] << 8);
        // Alpha sits in the top nibble, above red: 0xF000 gives alpha 255 with red, green and blue
        // at 0.
        d[0] = Expand((v >> 8) & 0xf, 4);
        d[1] = Expand((v >> 4) & 0xf, 4);
        d[2] = Expand(v & 0xf, 4);
        d[3] = Expand((v >> 12) & 0xf, 4);
        break;
    }
    case Conversion::None: break;
    }
}

// Counts halvings of the larger side down to 1: for 256 x 64 the sizes 256, 128, 64, 32, 16, 8, 4
// and 2 each add a level, giving 9.
std::uint32_t MaxMipLevels(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    for (std::uint32_t size = width > height ? width : height; size > 1; size >>= 1)
        ++levels;
    return levels;
}
}

// Bytes per texel, or per 4x4 block when block-compressed; 0 for any format not listed, which
// LoadDdsFromMemory treats as unsupported. pBlockCompressed is optional and is set in both cases.
std::uint32_t ImageFormatBytes(std::uint32_t format, bool* pBlockCompressed)
{
    bool block = false;
    std::uint32_t bytes = 0;
    switch (format)
    {
    case 2:
    case 3:
    case 4: bytes = 16; break;
    case 6:
    case 7:
    case 8: bytes = 12; break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
    case 18: bytes = 8; break;
    case 24:
    case 25:
    case 26:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 41:
    case 42:
    case 43:
    case 87:
    case 88:
    case 91:
    case 93: bytes = 4; break;
    case 49:
    case 50:
    case 51:
    case 52:
    case 54:
    case 56:
    case 57:
    case 58:
    case 59:
    case 85:
    case 86:
    case 115: bytes = 2; break;
    case 61:
    case 62:
    case 63:
    case 64:
    case 65: bytes = 1; break;
    case 71:
    case 72:
    case 80:
    case 81:
        bytes = 8;
        block = true;
        break;
    case 74:
    case 75:
    case 77:
    case 78:
    case 83:
    case 84:
    case 95:
    case 96:
    case 98:
    case 99:
        bytes = 16;
        block = true;
        break;
    default: break;
    }
    if (pBlockCompressed)
        *pBlockCompressed = block;
    return bytes;
}

namespace
{
// Where the texels start, what they are and how many slices there are.
struct DdsLayout
{
    SourceFormat Source;
    // Starts just past the magic and the header (4 + 124 = 128); ReadDx10Layout moves it past its
    // extension.
    std::size_t DataOffset = 4 + HeaderSize;
    // For cube maps this counts faces, 6 per cube.
    std::uint32_t ArraySize = 1;
    bool IsCube = false;
};

// The header after the magic number; size covers it.
Header ReadHeader(const std::uint8_t* h)
{
    // Fields that are not read, PitchOrLinearSize among them, stay 0; the caller must guarantee
    // 124 readable bytes.
    Header header{};
    header.Size = ReadU32(h);
    header.Flags = ReadU32(h + 4);
    header.Height = ReadU32(h + 8);
    header.Width = ReadU32(h + 12);
    header.Depth = ReadU32(h + 20);
    header.MipCount = ReadU32(h + 24);
    // The 32-byte pixel format block sits at 72 and ends at 104, where Caps begins.
    const std::uint8_t* p = h + 72;
    header.Format = {ReadU32(p),      ReadU32(p + 4),  ReadU32(p + 8),  ReadU32(p + 12),
                     ReadU32(p + 16), ReadU32(p + 20), ReadU32(p + 24), ReadU32(p + 28)};
    header.Caps = ReadU32(h + 104);
    header.Caps2 = ReadU32(h + 108);
    return header;
}

// The DX10 extension header: format, dimension and array size. A 1D texture
// takes a height of 1.
HRESULT ReadDx10Layout(const std::uint8_t* pData, std::size_t size, Header& header, DdsLayout& layout,
                       std::string* pReason)
{
    // DataOffset is still 128 here, so the extension must end by byte 148.
    if (size < layout.DataOffset + Dx10HeaderSize)
        return Refuse(InvalidData, pReason, "the file ends inside its DX10 header");
    const std::uint8_t* x = pData + layout.DataOffset;
    layout.Source.Format = ReadU32(x);
    const std::uint32_t dimension = ReadU32(x + 4);
    const std::uint32_t misc = ReadU32(x + 8);
    layout.ArraySize = ReadU32(x + 12);
    // The texels start right after the extension, so later length checks measure from 148.
    layout.DataOffset += Dx10HeaderSize;
    if (dimension == Dimension3D)
        return Refuse(NotSupported, pReason, "a volume texture, which this reader does not take");
    if (dimension != Dimension1D && dimension != Dimension2D)
        return Refuse(InvalidData, pReason,
                      "its DX10 header names no texture dimension (" + std::to_string(dimension) + ")");
    // A 1D texture is treated as one row whatever height the header gave, and the later checks and
    // the layout both use that height.
    if (dimension == Dimension1D)
        header.Height = 1;
    if (layout.ArraySize == 0)
        return Refuse(InvalidData, pReason, "its DX10 header claims an array of 0 textures");
    if (misc & Dx10MiscCube)
    {
        if (dimension != Dimension2D)
            return Refuse(InvalidData, pReason, "a cube map that is not two-dimensional");
        // Comparing against the limit divided by 6 before multiplying keeps the face count within
        // MaxArraySize, which LoadDdsFromMemory checks again.
        if (layout.ArraySize > ImageLimits::MaxArraySize / 6)
            return Refuse(InvalidData, pReason,
                          "it claims " + Count(layout.ArraySize) + " cube maps, more than the limit of " +
                              Count(ImageLimits::MaxArraySize / 6));
        layout.IsCube = true;
        layout.ArraySize *= 6;
    }
    // Our own conversions, for DX10 files that store BGR layouts.
    if (layout.Source.Format == 87)
        layout.Source = {FormatRgba8, 4, Conversion::Bgra8};
    else if (layout.Source.Format == 88)
        layout.Source = {FormatRgba8, 4, Conversion::Bgrx8};
    return S_OK;
}

// A file without the DX10 header: the format from its pixel format, a cube
// from its caps.
HRESULT ReadLegacyLayout(const Header& header, DdsLayout& layout, std::string* pReason)
{
    if (header.Caps2 & Caps2Volume)
        return Refuse(NotSupported, pReason, "a volume texture, which this reader does not take");
    // On failure layout.Source may be left untouched; the caller returns at once in that case.
    if (!LegacyFormat(header.Format, layout.Source))
        return Refuse(NotSupported, pReason, "its pixel format is not one this reader takes");
    if (header.Caps2 & Caps2Cubemap)
    {
        // Partial cube maps have no texture form.
        if ((header.Caps2 & Caps2AllFaces) != Caps2AllFaces)
        {
            int faces = 0;
            // The six face bits 0x400 to 0x8000 together make Caps2AllFaces; Caps2 holding 0x400
            // and 0x800 reports 2 faces.
            for (std::uint32_t bit = 0x400; bit <= 0x8000; bit <<= 1)
                faces += (header.Caps2 & bit) ? 1 : 0;
            return Refuse(NotSupported, pReason,
                          "a cube map with " + std::to_string(faces) + " of its 6 faces, which has no texture form");
        }
        layout.IsCube = true;
        // A legacy cube is always exactly one cube of six faces.
        layout.ArraySize = 6;
    }
    return S_OK;
}

// What a payload too short for its header holds against what it needs.
std::string ShortPayload(const Header& header, const DdsLayout& layout, std::uint32_t mipLevels, std::size_t size)
{
    // Recomputes the need for all slices in 64 bits, because LayOutSubresources stops at the first
    // subresource that does not fit and so never reaches the total. Example: a 4 x 4 block format
    // of 8 bytes, one mip and one slice needs 1 block, 8 bytes.
    bool block = false;
    const std::uint64_t bytes = ImageFormatBytes(layout.Source.Format, &block);
    const std::uint64_t texelBytes = layout.Source.Convert == Conversion::None ? bytes : layout.Source.SourceBytes;
    std::uint64_t needed = 0;
    std::uint64_t width = header.Width;
    std::uint64_t height = header.Height;
    for (std::uint32_t mip = 0; mip < mipLevels; ++mip)
    {
        needed += block ? ((width + 3) / 4) * ((height + 3) / 4) * bytes : width * height * texelBytes;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    needed *= layout.ArraySize;
    std::string what = Count(header.Width) + " x " + Count(header.Height);
    if (layout.IsCube)
        what += layout.ArraySize > 6 ? " cube maps (" + Count(layout.ArraySize / 6) + ")" : " cube map";
    else if (layout.ArraySize > 1)
        what += " array of " + Count(layout.ArraySize);
    what += mipLevels > 1 ? " with " + Count(mipLevels) + " mip levels" : "";
    // size - DataOffset is what the file holds after its headers; callers have already made sure
    // size is at least DataOffset.
    return "the file is cut short: its header's " + what + " needs " + Count(needed) +
           " bytes of texels, the file holds " + Count(size - layout.DataOffset);
}

// Every subresource laid out, slice by slice and mip by mip, before anything
// is allocated; InvalidData when the image would pass the limit or the file
// is too short for it. imageBytes: what the image holds in all.
HRESULT LayOutSubresources(const Header& header, const DdsLayout& layout, std::uint32_t mipLevels, std::size_t size,
                           ImageData& image, std::uint64_t& imageBytes, std::string* pReason)
{
    // Lays out each slice with all its mips before the next slice; CopyTexels and the file rely on
    // this same order.
    bool block = false;
    const std::uint32_t bytes = ImageFormatBytes(layout.Source.Format, &block);
    const std::uint32_t fileTexelBytes = layout.Source.Convert == Conversion::None ? bytes : layout.Source.SourceBytes;
    std::uint64_t fileBytes = 0;
    imageBytes = 0;
    image.Subresources.reserve(static_cast<std::size_t>(layout.ArraySize) * mipLevels);
    for (std::uint32_t slice = 0; slice < layout.ArraySize; ++slice)
    {
        std::uint32_t width = header.Width;
        std::uint32_t height = header.Height;
        for (std::uint32_t mip = 0; mip < mipLevels; ++mip)
        {
            ImageSubresource sub;
            sub.Width = width;
            sub.Height = height;
            if (block)
            {
                // Blocks round up: a width of 10 with an 8-byte block gives 3 blocks, a pitch of
                // 24, and a height of 10 gives 3 rows.
                sub.RowPitch = ((width + 3) / 4) * bytes;
                sub.RowCount = (height + 3) / 4;
            }
            else
            {
                sub.RowPitch = width * bytes;
                sub.RowCount = height;
            }
            sub.SlicePitch = sub.RowPitch * sub.RowCount;
            // Subresources are packed back to back, each one starting where the previous one
            // ended.
            sub.Offset = static_cast<std::size_t>(imageBytes);
            imageBytes += sub.SlicePitch;
            // The file counts texels at their stored size: a 2 x 2 Bgr8 mip takes 12 bytes in the
            // file but 16 in the image.
            fileBytes += block ? sub.SlicePitch : static_cast<std::uint64_t>(width) * fileTexelBytes * height;
            // Both limits are checked after every subresource, so a header claiming a huge array
            // is refused before the totals can grow far.
            if (imageBytes > ImageLimits::MaxBytes)
                return Refuse(InvalidData, pReason,
                              "its texels would take more than the limit of " + Count(ImageLimits::MaxBytes >> 20) +
                                  " MiB");
            if (fileBytes > size - layout.DataOffset)
                return Refuse(InvalidData, pReason, ShortPayload(header, layout, mipLevels, size));
            image.Subresources.push_back(sub);
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
        }
    }
    return S_OK;
}

// The texels into the image's pixels, as they are or widened to RGBA8.
void CopyTexels(const std::uint8_t* pSource, const SourceFormat& source, ImageData& image)
{
    // Without a conversion the file bytes are already in the image's order and size, and
    // LayOutSubresources has shown the payload holds at least Pixels.size() bytes.
    if (source.Convert == Conversion::None)
    {
        std::memcpy(image.Pixels.data(), pSource, image.Pixels.size());
        return;
    }
    std::uint8_t* pTarget = image.Pixels.data();
    // Conversions only ever target FormatRgba8, never a block format, so each texel is SourceBytes
    // in and 4 bytes out, walking the subresources in layout order.
    for (const ImageSubresource& sub : image.Subresources)
    {
        const std::size_t texels = static_cast<std::size_t>(sub.Width) * sub.Height;
        for (std::size_t t = 0; t < texels; ++t, pSource += source.SourceBytes, pTarget += 4)
            ConvertTexel(source.Convert, pSource, pTarget);
    }
}
}

HRESULT LoadDdsFromMemory(const std::uint8_t* pData, std::size_t size, ImageData& image, std::string* pReason)
{
    // Cleared first, so a refusal before the layout step returns an empty image.
    image = ImageData();
    // A null pointer, fewer than 4 bytes or a wrong magic number all get the same refusal.
    if (!pData || size < 4 || ReadU32(pData) != DdsMagic)
        return Refuse(InvalidData, pReason, "not a DDS file (no \"DDS \" at its start)");
    if (size < 4 + HeaderSize)
        return Refuse(InvalidData, pReason, "the file ends inside its header");
    Header header = ReadHeader(pData + 4);
    // Both sizes are fixed by the format, so any other value means the bytes are not a DDS header.
    if (header.Size != HeaderSize || header.Format.Size != PixelFormatSize)
        return Refuse(InvalidData, pReason, "its header gives sizes no DDS header has");

    DdsLayout layout;
    // The DX10 extension is signalled only by this FourCC code under the FourCC flag.
    const bool dx10 = (header.Format.Flags & PfFourCC) && header.Format.FourCC == FourCC('D', 'X', '1', '0');
    if (const HRESULT hr =
            dx10 ? ReadDx10Layout(pData, size, header, layout, pReason) : ReadLegacyLayout(header, layout, pReason);
        FAILED(hr))
        return hr;

    // Checked after the layout, because a DX10 header may name any format number and
    // ReadDx10Layout may rewrite it to FormatRgba8.
    if (ImageFormatBytes(layout.Source.Format, nullptr) == 0)
        return Refuse(NotSupported, pReason,
                      "its format (" + std::to_string(layout.Source.Format) + ") is not one this reader takes");
    if (header.Width == 0 || header.Height == 0)
        return Refuse(InvalidData, pReason,
                      "it claims a size of " + Count(header.Width) + " x " + Count(header.Height));
    if (header.Width > ImageLimits::MaxDimension || header.Height > ImageLimits::MaxDimension)
        return Refuse(InvalidData, pReason,
                      "it claims " + Count(header.Width) + " x " + Count(header.Height) + " texels, more than " +
                          Count(ImageLimits::MaxDimension) + " a side");
    if (layout.ArraySize > ImageLimits::MaxArraySize)
        return Refuse(InvalidData, pReason,
                      "it claims an array of " + Count(layout.ArraySize) + " textures, more than the limit of " +
                          Count(ImageLimits::MaxArraySize));
    // Cube faces must be square; a DX10 cube is already known to be 2D at this point.
    if (layout.IsCube && header.Width != header.Height)
        return Refuse(InvalidData, pReason,
                      "a cube map whose faces are not square (" + Count(header.Width) + " x " + Count(header.Height) +
                          ")");
    // MipCount counts only when its flag is set and it is non-zero, otherwise 1. A 256 x 64
    // texture claiming 10 levels is refused, since it has at most 9.
    const std::uint32_t mipLevels = (header.Flags & FlagMipCount) && header.MipCount > 0 ? header.MipCount : 1;
    if (const std::uint32_t most = MaxMipLevels(header.Width, header.Height); mipLevels > most)
        return Refuse(InvalidData, pReason,
                      "it claims " + Count(mipLevels) + " mip levels, more than the " + std::to_string(most) + " a " +
                          Count(header.Width) + " x " + Count(header.Height) + " texture has");

    std::uint64_t imageBytes = 0;
    // The layout may have pushed some subresources before failing, so the image is cleared again.
    if (const HRESULT hr = LayOutSubresources(header, layout, mipLevels, size, image, imageBytes, pReason); FAILED(hr))
    {
        image = ImageData();
        return hr;
    }
    image.Format = layout.Source.Format;
    image.Width = header.Width;
    image.Height = header.Height;
    image.ArraySize = layout.ArraySize;
    image.MipLevels = mipLevels;
    image.IsCube = layout.IsCube;
    // Allocated only now, at the size the layout proved to fit both the limit and the file.
    image.Pixels.resize(static_cast<std::size_t>(imageBytes));
    CopyTexels(pData + layout.DataOffset, layout.Source, image);
    return S_OK;
}

// Any failure of ReadImageFile returns a file-not-found code, whatever its cause, and leaves the
// image empty.
HRESULT LoadDdsFromFile(const std::string& path, ImageData& image, std::string* pReason)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadImageFile(path, bytes, pReason))
    {
        image = ImageData();
        return HResultFromWin32(ERROR_FILE_NOT_FOUND);
    }
    return LoadDdsFromMemory(bytes.data(), bytes.size(), image, pReason);
}

/*
 * Tests the DDS loader and the stb-based picture and TGA loaders on data built in memory. DDS
 * fixtures are headers from DdsHeader plus zero or patterned texels; PNG, BMP, JPEG and TGA files
 * are encoded by stb_image_write through a callback that appends to a vector. Each test loads with
 * LoadDdsFromMemory, LoadPictureFromMemory or LoadTgaFromMemory. It then checks the HRESULT, the
 * layout of the ImageData and, where asked for, the reason text of a failure. The failure tests
 * also require that a refused image leaves Pixels empty.
 */
#include "platform/image/DdsImage.h"
#include "platform/image/StbImage.h"
#include "tests/content/DdsBytes.h"

#include <gtest/gtest.h>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace
{
// Passes the whole built buffer, so its size decides where the file ends.
HRESULT Load(const ByteWriter& w, ImageData& image) { return LoadDdsFromMemory(w.Bytes().data(), w.Size(), image); }
}

TEST(DdsImage, UncompressedMipChain)
{
    DdsHeader h;
    h.MipCount = 3;
    ByteWriter w = h.Write();
    // Three levels of a 4 x 4 image hold 16 + 4 + 1 texels. Each word's low byte is its index, and
    // little-endian order writes that byte first.
    for (int i = 0; i < 16 + 4 + 1; ++i)
        w.U32(0xff000000u | static_cast<std::uint32_t>(i));
    ImageData image;
    ASSERT_EQ(Load(w, image), S_OK);
    EXPECT_EQ(image.Format, 28u);
    EXPECT_EQ(image.MipLevels, 3u);
    ASSERT_EQ(image.Subresources.size(), 3u);
    EXPECT_EQ(image.Subresources[1].Width, 2u);
    // Level 1 starts after 16 texels of 4 bytes, at 64, and level 2 starts after 4 more, at 80.
    // Level 2's single texel makes a row of 4 bytes. The first byte of level 1 is therefore 16.
    EXPECT_EQ(image.Subresources[1].Offset, 64u);
    EXPECT_EQ(image.Subresources[2].Offset, 80u);
    EXPECT_EQ(image.Subresources[2].RowPitch, 4u);
    EXPECT_EQ(image.GetPixels(0, 1)[0], 16);
}

TEST(DdsImage, LegacyLayoutsWidenToRgba8)
{
    struct Case
    {
        const char* name;
        std::uint32_t bitCount, flags, masks[4];
        std::vector<std::uint8_t> texel;
        std::vector<std::uint8_t> rgba;
    };
    // Each single texel is read as the little-endian word its bytes form: for BGRA8, bytes 1, 2,
    // 3, 4 make 0x04030201, and the red mask 0xff0000 picks 3. Layouts without alpha come out as
    // 255, and narrow fields are stretched to full range. So the five red bits of 0xf800 give 255,
    // and the four green bits of 0x00f0 give 255 with alpha 0.
    const Case cases[] = {
        {"BGRA8", 32, 0x41, {0xff0000, 0xff00, 0xff, 0xff000000}, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {"BGRX8", 32, 0x40, {0xff0000, 0xff00, 0xff, 0}, {1, 2, 3, 4}, {3, 2, 1, 255}},
        {"BGR8", 24, 0x40, {0xff0000, 0xff00, 0xff, 0}, {1, 2, 3}, {3, 2, 1, 255}},
        {"B5G6R5 red", 16, 0x40, {0xf800, 0x7e0, 0x1f, 0}, {0x00, 0xf8}, {255, 0, 0, 255}},
        {"B5G5R5A1 blue", 16, 0x41, {0x7c00, 0x3e0, 0x1f, 0x8000}, {0x1f, 0x80}, {0, 0, 255, 255}},
        {"B4G4R4A4 green", 16, 0x41, {0xf00, 0xf0, 0xf, 0xf000}, {0xf0, 0x00}, {0, 255, 0, 0}},
    };
    for (const Case& c : cases)
    {
        DdsHeader h;
        h.Width = 1;
        h.Height = 1;
        h.BitCount = c.bitCount;
        h.PfFlags = c.flags;
        std::copy(c.masks, c.masks + 4, h.Masks);
        ByteWriter w = h.Write();
        for (std::uint8_t b : c.texel)
            w.Put(b);
        ImageData image;
        ASSERT_EQ(Load(w, image), S_OK) << c.name;
        EXPECT_EQ(image.Format, 28u) << c.name;
        EXPECT_EQ(image.Pixels, c.rgba) << c.name;
    }
}

TEST(DdsImage, CompressedArraysAndCubes)
{
    // DXT1, 8x8 with 4 mips: 2x2, 1x1, 1x1, 1x1 blocks of 8 bytes.
    DdsHeader dxt1;
    dxt1.Width = 8;
    dxt1.Height = 8;
    dxt1.MipCount = 4;
    dxt1.PfFlags = 0x4;
    dxt1.FourCC = DdsHeader::Code("DXT1");
    ByteWriter w = dxt1.Write();
    w.Zeros(8 * (4 + 1 + 1 + 1));
    ImageData image;
    ASSERT_EQ(Load(w, image), S_OK);
    EXPECT_EQ(image.Format, 71u);
    // The top level is two blocks wide at 8 bytes each, so its rows are 16 bytes and there are two
    // of them. The four levels take 32 + 8 + 8 + 8 = 56 bytes.
    EXPECT_EQ(image.Subresources[0].RowPitch, 16u);
    EXPECT_EQ(image.Subresources[0].RowCount, 2u);
    EXPECT_EQ(image.Subresources[3].SlicePitch, 8u);
    EXPECT_EQ(image.Pixels.size(), 56u);

    // DX10 BC7 array of three 4x4 slices.
    DdsHeader bc7;
    bc7.Dx10 = true;
    bc7.DxgiFormat = 98;
    bc7.ArraySize = 3;
    ByteWriter a = bc7.Write();
    // A 4 x 4 BC7 slice is one 16-byte block, so the third slice starts at 32.
    a.Zeros(16 * 3);
    ASSERT_EQ(Load(a, image), S_OK);
    EXPECT_EQ(image.ArraySize, 3u);
    EXPECT_EQ(image.Subresources[2].Offset, 32u);
    EXPECT_FALSE(image.IsCube);

    // DX10 cube: six faces per cube.
    DdsHeader cube = bc7;
    cube.DxgiFormat = 28;
    cube.ArraySize = 1;
    cube.Misc = 0x4;
    ByteWriter c = cube.Write();
    // One array entry with the cube flag reports six faces of 64 bytes each, 384 bytes in all.
    c.Zeros(64 * 6);
    ASSERT_EQ(Load(c, image), S_OK);
    EXPECT_TRUE(image.IsCube);
    EXPECT_EQ(image.ArraySize, 6u);

    // Legacy cube with every face.
    DdsHeader legacy;
    legacy.Caps2 = 0x200 | 0xFC00;
    ByteWriter l = legacy.Write();
    l.Zeros(64 * 6);
    ASSERT_EQ(Load(l, image), S_OK);
    EXPECT_TRUE(image.IsCube);
}

// Each damaged header fails with a reason that says what is wrong, never
// the bare code alone ("The data is invalid.").
TEST(DdsImage, DamagedHeadersFailWithTheirReason)
{
    struct Case
    {
        const char* name;
        DdsHeader header;
        std::size_t dataBytes;
        HRESULT expected;
        const char* reason;
    };
    // add appends a default header with its expected result and returns a reference to that
    // header, so a field can be set on the same line. The reference is only good until the next
    // add, because the vector may move its elements. The braced blocks keep each h from outliving
    // that point.
    const HRESULT bad = HResultFromWin32(ERROR_INVALID_DATA);
    const HRESULT unsupported = HResultFromWin32(ERROR_NOT_SUPPORTED);
    std::vector<Case> cases;
    auto add = [&](const char* name, std::size_t bytes, HRESULT expected, const char* reason) -> DdsHeader& {
        return cases.emplace_back(Case{name, DdsHeader(), bytes, expected, reason}).header;
    };
    add("truncated data", 63, bad,
        "the file is cut short: its header's 4 x 4 needs 64 bytes of texels, the file holds 63");
    add("zero width", 64, bad, "it claims a size of 0 x 4").Width = 0;
    add("huge width", 64, bad, "it claims 1,048,576 x 4 texels, more than 16,384 a side").Width = 1u << 20;
    // A 4 x 4 texture has levels of 4, 2 and 1, so three at most.
    add("mip count beyond the chain", 1024, bad, "it claims 40 mip levels, more than the 3 a 4 x 4 texture has")
        .MipCount = 40;
    {
        DdsHeader& h = add("65535 mip levels", 1 << 18, bad,
                           "it claims 65,535 mip levels, more than the 9 a 256 x 256 texture has");
        h.Width = h.Height = 256;
        h.MipCount = 65535;
    }
    {
        // Nine levels from 256 x 256 take 4 x (65,536 + 16,384 + ... + 1) = 349,524 bytes. The
        // zeros appended cover only the top level, 262,144 bytes.
        DdsHeader& h = add("a mip chain beyond the data", 256 * 256 * 4, bad,
                           "the file is cut short: its header's 256 x 256 with 9 mip levels needs 349,524 bytes of "
                           "texels, the file holds 262,144");
        h.Width = h.Height = 256;
        h.MipCount = 9;
    }
    add("header size", 64, bad, "its header gives sizes no DDS header has").HeaderSize = 100;
    // A whole header replaces the default here. It uses the same flag as the DXT1 fixture and a
    // four-character code no reader knows.
    add("unknown fourcc", 64, unsupported, "its pixel format is not one this reader takes") = []
    {
        DdsHeader h;
        h.PfFlags = 4;
        h.FourCC = DdsHeader::Code("ABCD");
        return h;
    }();
    add("partial cube", 64 * 6, unsupported, "a cube map with 1 of its 6 faces, which has no texture form").Caps2 =
        0x200 | 0x400;
    // All six faces need 6 x 64 = 384 bytes, and only half of that is supplied.
    add("cube cut short", 64 * 3, bad,
        "the file is cut short: its header's 4 x 4 cube map needs 384 bytes of texels, the file holds 192")
        .Caps2 = 0x200 | 0xFC00;
    add("volume", 64, unsupported, "a volume texture, which this reader does not take").Caps2 = 0x200000;
    add("odd masks", 64, unsupported, "its pixel format is not one this reader takes").Masks[0] = 0xf0;
    {
        DdsHeader& h = add("huge array", 64, bad, "it claims an array of 4,294,967,295 textures, more than the limit");
        h.Dx10 = true;
        h.ArraySize = 0xFFFFFFFFu;
    }
    {
        // 0x2AAAAAAB is 715,827,883, and six times that, 4,294,967,298, exceeds 32 bits and wraps
        // to 2. The reason must still name the full count of cubes.
        DdsHeader& h = add("huge cube array", 64, bad, "it claims 715,827,883 cube maps, more than the limit of 341");
        h.Dx10 = true;
        h.Misc = 4;
        h.ArraySize = 0x2AAAAAABu; // times six wraps in 32 bits
    }
    {
        DdsHeader& h = add("array beyond the data", 64 * 2, bad,
                           "the file is cut short: its header's 4 x 4 array of 1,000 needs 64,000 bytes of texels, "
                           "the file holds 128");
        h.Dx10 = true;
        // A thousand 4 x 4 slices at 64 bytes each need 64,000 bytes.
        h.ArraySize = 1000;
    }
    {
        DdsHeader& h = add("unknown dxgi format", 64, unsupported, "its format (200) is not one this reader takes");
        h.Dx10 = true;
        h.DxgiFormat = 200;
    }
    {
        DdsHeader& h = add("3D texture", 64, unsupported, "a volume texture, which this reader does not take");
        h.Dx10 = true;
        h.Dimension = 4;
    }
    // Each case writes its header and appends the stated count of zero bytes. It must then give
    // the expected code, a reason that starts with the expected text, and no pixels.
    for (const Case& c : cases)
    {
        ByteWriter w = c.header.Write();
        w.Zeros(c.dataBytes);
        ImageData image;
        std::string reason;
        EXPECT_EQ(LoadDdsFromMemory(w.Bytes().data(), w.Size(), image, &reason), c.expected) << c.name;
        EXPECT_TRUE(reason.starts_with(c.reason)) << c.name << ": " << reason;
        EXPECT_TRUE(image.Pixels.empty()) << c.name;
    }
    ImageData image;
    // Four bytes lacking the magic are refused as invalid data, with a reason of their own.
    const std::uint8_t notDds[] = {'P', 'N', 'G', ' '};
    std::string reason;
    EXPECT_EQ(LoadDdsFromMemory(notDds, sizeof(notDds), image, &reason), bad);
    EXPECT_EQ(reason, "not a DDS file (no \"DDS \" at its start)");
}

TEST(StbImage, PicturesAndTgaDecodeToRgba8)
{
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    // Appends each chunk the stb writer emits to the vector passed as context.
    auto write = [](void* context, void* data, int size)
    {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    std::vector<std::uint8_t> png, tga, bmp;
    ASSERT_TRUE(stbi_write_png_to_func(write, &png, 2, 2, 3, rgb, 6));
    ASSERT_TRUE(stbi_write_tga_to_func(write, &tga, 2, 2, 3, rgb));
    ASSERT_TRUE(stbi_write_bmp_to_func(write, &bmp, 2, 2, 3, rgb));
    // The 2 x 2 RGB source comes back as RGBA8 with alpha 255 from each of the three encodings.
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    ImageData image;
    ASSERT_EQ(LoadPictureFromMemory(png.data(), png.size(), image), S_OK);
    EXPECT_EQ(image.Pixels, expected);
    ASSERT_EQ(LoadPictureFromMemory(bmp.data(), bmp.size(), image), S_OK);
    EXPECT_EQ(image.Pixels, expected);
    ASSERT_EQ(LoadTgaFromMemory(tga.data(), tga.size(), image), S_OK);
    EXPECT_EQ(image.Pixels, expected);
    EXPECT_EQ(image.Width, 2u);
    EXPECT_EQ(image.Format, 28u);
    // A TGA is not a picture by signature, and garbage is neither.
    EXPECT_LT(LoadPictureFromMemory(tga.data(), tga.size(), image), 0);
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_LT(LoadPictureFromMemory(junk, sizeof(junk), image), 0);
    EXPECT_LT(LoadTgaFromMemory(png.data(), png.size(), image), 0);
}

TEST(StbImage, HeadersClaimingMoreThanTheFileHoldsFail)
{
    auto write = [](void* context, void* data, int size)
    {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    const std::uint8_t rgb[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<std::uint8_t> tga, bmp;
    // The writer's RLE switch is global: it is turned off for an uncompressed TGA, then set back
    // to 1 so later writes compress.
    stbi_write_tga_with_rle = 0;
    ASSERT_TRUE(stbi_write_tga_to_func(write, &tga, 2, 2, 3, rgb));
    stbi_write_tga_with_rle = 1;
    ASSERT_TRUE(stbi_write_bmp_to_func(write, &bmp, 2, 2, 3, rgb));
    // TGA: 18-byte header, then width, height (16 bits each) at 12 and 14.
    auto tgaHeader = [](std::uint8_t type, std::uint16_t width, std::uint16_t height, std::size_t bytes)
    {
        // Bytes past the 18-byte header are filled with 0x55, far fewer than the header claims.
        // Byte 2 carries the type: 2 for the plain cases and 10 for the RLE case.
        std::vector<std::uint8_t> v(bytes, 0x55);
        const std::uint8_t header[18] = {0,
                                         0,
                                         type,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         std::uint8_t(width),
                                         std::uint8_t(width >> 8),
                                         std::uint8_t(height),
                                         std::uint8_t(height >> 8),
                                         32,
                                         0x28};
        std::copy(header, header + 18, v.begin());
        return v;
    };
    auto bmpHeader = [&](std::int32_t width, std::int32_t height)
    {
        // Keeps the first 54 bytes of the real BMP, its headers, and overwrites the 32-bit
        // little-endian fields at 18 and 22 with the claimed width and height. No texels follow.
        std::vector<std::uint8_t> v(bmp.begin(), bmp.begin() + 54);
        for (int i = 0; i < 4; ++i)
        {
            v[18 + i] = std::uint8_t(width >> (8 * i));
            v[22 + i] = std::uint8_t(height >> (8 * i));
        }
        return v;
    };
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool tga;
    };
    // 16384 squared at 4 bytes a texel is 1 GiB, yet each such claim comes in a file of at most a
    // few KB. The one-pixel-short cases drop 3 bytes of TGA, one 24-bit texel, and 5 bytes of BMP.
    const Case cases[] = {
        {"TGA of 16384 x 16384 in 23 bytes", tgaHeader(2, 16384, 16384, 23), true},
        {"TGA of 8192 x 8192 in 64 bytes", tgaHeader(2, 8192, 8192, 64), true},
        {"RLE TGA of 4096 x 4096 in 4 KB", tgaHeader(10, 4096, 4096, 4096), true},
        {"TGA one pixel short", std::vector<std::uint8_t>(tga.begin(), tga.end() - 3), true},
        {"BMP of 16384 x 16384 in 54 bytes", bmpHeader(16384, 16384), false},
        {"BMP of 4096 x 4096 in 54 bytes", bmpHeader(4096, 4096), false},
        {"BMP one pixel short", std::vector<std::uint8_t>(bmp.begin(), bmp.end() - 5), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ImageData image;
        const HRESULT hr = c.tga ? LoadTgaFromMemory(c.bytes.data(), c.bytes.size(), image)
                                 : LoadPictureFromMemory(c.bytes.data(), c.bytes.size(), image);
        // Each claim is refused as invalid data, and no pixels are kept.
        EXPECT_EQ(hr, HResultFromWin32(ERROR_INVALID_DATA));
        EXPECT_TRUE(image.Pixels.empty());
    }
    // The whole files still decode.
    ImageData image;
    EXPECT_EQ(LoadTgaFromMemory(tga.data(), tga.size(), image), S_OK);
    EXPECT_EQ(LoadPictureFromMemory(bmp.data(), bmp.size(), image), S_OK);
}

namespace
{
// Records a failure in the current test when ReadImageFile returns false.
std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadImageFile(path, bytes)) << path;
    return bytes;
}

std::vector<std::uint8_t> Encoded(const char* format, int width, int height)
{
    // Encodes a width x height RGB image in the named format. Any other name writes TGA, with RLE
    // only for "rle.tga", and the global RLE switch is put back to 1 afterwards.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 5)); // no long runs: RLE and deflate keep most bytes
    auto write = [](void* context, void* data, int size)
    {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    std::vector<std::uint8_t> out;
    const std::string f = format;
    if (f == "png")
        stbi_write_png_to_func(write, &out, width, height, 3, rgb.data(), width * 3);
    else if (f == "bmp")
        stbi_write_bmp_to_func(write, &out, width, height, 3, rgb.data());
    else if (f == "jpg")
        stbi_write_jpg_to_func(write, &out, width, height, 3, rgb.data(), 90);
    else
    {
        stbi_write_tga_with_rle = f == "rle.tga" ? 1 : 0;
        stbi_write_tga_to_func(write, &out, width, height, 3, rgb.data());
        stbi_write_tga_with_rle = 1;
    }
    return out;
}

HRESULT LoadNamed(const std::string& format, const std::vector<std::uint8_t>& bytes, ImageData& image,
                  std::string* pReason)
{
    // Names ending in "tga", plain and RLE alike, go to the TGA reader; all others go to the
    // picture reader.
    return format.ends_with("tga") ? LoadTgaFromMemory(bytes.data(), bytes.size(), image, pReason)
                                   : LoadPictureFromMemory(bytes.data(), bytes.size(), image, pReason);
}
}

// A few bytes may claim a picture of gigabytes: the claim is refused before
// anything is decoded, with the reason.
TEST(StbImage, ClaimsAboveTheLimitsAreRefusedBeforeDecoding)
{
    const struct
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
        const char* pReason;
    } cases[] = {
        {"tga", ReadBytes("tests/data/images/claims_16384_squared.tga"),
         "the picture claims 16384 x 16384 texels: decoded it would take 1024 MiB, more than the limit of 256 MiB"},
        {"bmp", ReadBytes("tests/data/images/claims_16384_squared.bmp"),
         "the picture claims 16384 x 16384 texels: decoded it would take 1024 MiB, more than the limit of 256 MiB"},
        {"png", Encoded("png", 16385, 1), "the picture claims 16385 x 1 texels; no side may pass 16384"},
        {"tga", Encoded("tga", 1, 16385), "the picture claims 1 x 16385 texels; no side may pass 16384"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pReason);
        ImageData image;
        std::string reason;
        EXPECT_EQ(LoadNamed(c.name, c.bytes, image, &reason), HResultFromWin32(ERROR_INVALID_DATA));
        EXPECT_EQ(reason, c.pReason);
        EXPECT_TRUE(image.Pixels.empty());
    }
    // At the limits: 16384 on one side, 256 MiB decoded, both read.
    ImageData image;
    ASSERT_EQ(LoadNamed("png", Encoded("png", 16384, 1), image, nullptr), S_OK);
    EXPECT_EQ(image.Width, 16384u);
}

// Every cut of a whole picture is a failure that says so, never a picture
// with invented texels. The decoder itself refuses cut PNG and JPEG data;
// cut BMP and TGA texels it would fill in, and the reader refuses those.
// (A PNG's last four bytes, the end chunk's checksum, are never read.)
TEST(StbImage, APictureCutShortIsAFailure)
{
    const struct
    {
        const char* format;
        bool filledIn;
    } cases[] = {{"png", false}, {"jpg", false}, {"bmp", true}, {"tga", true}, {"rle.tga", true}};
    for (const auto& [format, filledIn] : cases)
    {
        SCOPED_TRACE(format);
        const std::vector<std::uint8_t> whole = Encoded(format, 37, 23);
        ImageData image;
        ASSERT_EQ(LoadNamed(format, whole, image, nullptr), S_OK);
        EXPECT_EQ(image.Width, 37u);
        const std::size_t unread = std::string(format) == "png" ? 4 : 0;
        int cutShort = 0;
        // Every prefix must fail, leave no pixels and give a reason. The prefixes run from 1 byte
        // up to one byte short of the whole, or five short for PNG, whose last four bytes go
        // unread.
        for (std::size_t size = 1; size + unread < whole.size(); ++size)
        {
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            std::string reason;
            EXPECT_LT(LoadNamed(format, cut, image, &reason), 0)
                << "first " << size << " of " << whole.size() << " bytes";
            EXPECT_TRUE(image.Pixels.empty());
            EXPECT_FALSE(reason.empty());
            // Counts the prefixes the reader itself refused with its cut-short reason. For the
            // filled-in formats, at least one prefix must be among them.
            cutShort += reason.starts_with("the picture is cut short") ? 1 : 0;
        }
        if (filledIn)
        {
            EXPECT_GT(cutShort, 0);
        }
    }
}

// Writes a bitmap font from a TrueType font: a binary .fnt (version 3, one
// page) and its page as a PNG with white glyphs in the alpha channel.
//   make_font <font.ttf> <output folder> <name> <pixel height>
// The output is <name>.fnt and <name>_0.png. Characters 32..126 and 160..255.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace
{
// A run of consecutive character codes starting at First.
struct Range
{
    int First;
    int Count;
};
// Codes 32..126 (95) and 160..255 (96): 191 glyphs in all.
constexpr Range Ranges[] = {{32, 95}, {160, 96}};

// Little-endian byte writer whose calls chain.
class Bytes
{
public:
    Bytes& U8(unsigned v)
    {
        m_Data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Low byte first: 0x1234 becomes 34 12.
    Bytes& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    // Negative values go out as two's complement: -3 becomes FD FF.
    Bytes& I16(int v) { return U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& Text(const std::string& text)
    {
        m_Data.insert(m_Data.end(), text.begin(), text.end());
        return U8(0);
    }
    // A block header is a type byte and a 32-bit size; the size counts only the content after
    // these five bytes.
    Bytes& Block(int type, std::uint32_t size) { return U8(static_cast<unsigned>(type)).U32(size); }
    const std::vector<std::uint8_t>& Data() const { return m_Data; }

private:
    std::vector<std::uint8_t> m_Data;
};

// The family name from the font's own name table (Windows, Unicode, English).
std::string FamilyName(const stbtt_fontinfo& info)
{
    int length = 0;
    const char* pName = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP,
                                                STBTT_MS_LANG_ENGLISH, 1);
    std::string name;
    // UTF-16 big-endian; the ASCII part is all the .fnt name needs.
    for (int i = 0; pName && i + 1 < length; i += 2)
        if (pName[i] == 0 && pName[i + 1] >= 32 && pName[i + 1] < 127)
            name += pName[i + 1];
    // Falls back when the entry is missing or has no ASCII characters.
    return name.empty() ? "Unnamed" : name;
}

int Fail(const char* message)
{
    std::fprintf(stderr, "make_font: %s\n", message);
    return 1;
}
}

int main(int argc, char** argv)
{
    if (argc != 5)
        return Fail("usage: make_font <font.ttf> <output folder> <name> <pixel height>");
    const std::string folder = argv[2], name = argv[3];
    // A non-number reads as 0, which the range check rejects.
    const int pixelHeight = std::atoi(argv[4]);
    if (pixelHeight < 4 || pixelHeight > 200)
        return Fail("the pixel height must lie in 4..200");

    std::ifstream file(argv[1], std::ios::binary);
    // A missing file reads as empty and fails below.
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return Fail("cannot read the TrueType font");
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

    // The smallest power-of-two page (wider first) that holds every glyph.
    std::vector<stbtt_packedchar> packed(Ranges[0].Count + Ranges[1].Count);
    std::vector<unsigned char> coverage;
    // Sizes tried: 64x64, 128x64, 128x128, 256x128 and so on, doubling the width whenever the page
    // is not wider than tall; 4096x4096 is the last size tried.
    int width = 64, height = 64;
    for (;;)
    {
        // A fresh zeroed bitmap for every try, since a failed pack leaves partial glyphs behind.
        coverage.assign(static_cast<std::size_t>(width) * height, 0);
        stbtt_pack_context pack;
        stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 1, nullptr);
        bool ok = true;
        int offset = 0;
        for (const Range& range : Ranges)
        {
            // Once a range fails, the later ranges are not packed, but offset still advances.
            ok = ok && stbtt_PackFontRange(&pack, ttf.data(), 0, static_cast<float>(pixelHeight), range.First,
                                           range.Count, packed.data() + offset) != 0;
            offset += range.Count;
        }
        stbtt_PackEnd(&pack);
        if (ok)
            break;
        if (width > height)
            height *= 2;
        else
            width *= 2;
        if (width > 4096)
            return Fail("the glyphs do not fit a 4096 x 4096 page");
    }

    // White colour with the glyph coverage as alpha.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i)
    {
        rgba[4 * i + 0] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
        rgba[4 * i + 3] = coverage[i];
    }
    const std::string pageName = name + "_0.png";
    if (!stbi_write_png((folder + "/" + pageName).c_str(), width, height, 4, rgba.data(), width * 4))
        return Fail("cannot write the page");

    const std::string fontName = FamilyName(info);
    // descent is negative, so ascent - descent + lineGap is the full line height in font units.
    const int base = static_cast<int>(std::lround(ascent * scale));
    const int lineHeight = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));
    Bytes out;
    out.U8('B').U8('M').U8('F').U8(3);
    // info: size, bits (smooth), charset, stretch 100 %, antialiasing, paddings, spacings, outline, name
    out.Block(1, static_cast<std::uint32_t>(14 + fontName.size() + 1));
    out.I16(pixelHeight).U8(1).U8(0).U16(100).U8(1).U8(0).U8(0).U8(0).U8(0).U8(1).U8(1).U8(0).Text(fontName);
    // common: line height, base, page size, one page, bits, channels (alpha: glyph; rgb: one)
    out.Block(2, 15).U16(lineHeight).U16(base).U16(width).U16(height).U16(1).U8(0).U8(0).U8(4).U8(4).U8(4);
    // The common block above has 15 bytes: five 16-bit values and five single bytes.
    out.Block(3, static_cast<std::uint32_t>(pageName.size() + 1)).Text(pageName);
    // 20 bytes per character: a 32-bit id, seven 16-bit values and two single bytes.
    out.Block(4, static_cast<std::uint32_t>(20 * packed.size()));
    int index = 0;
    for (const Range& range : Ranges)
        for (int i = 0; i < range.Count; ++i, ++index)
        {
            // packed holds both ranges in the order they were packed, so index follows them.
            const stbtt_packedchar& c = packed[index];
            // stb measures from the baseline, the format from the line's top.
            out.U32(static_cast<std::uint32_t>(range.First + i));
            out.U16(c.x0).U16(c.y0).U16(c.x1 - c.x0).U16(c.y1 - c.y0);
            out.I16(static_cast<int>(std::lround(c.xoff)));
            // With base 20 and yoff -15, the glyph's top lies 5 pixels below the line's top.
            out.I16(static_cast<int>(std::lround(c.yoff)) + base);
            out.I16(static_cast<int>(std::lround(c.xadvance)));
            // Page 0 and the channel byte.
            out.U8(0).U8(8);
        }
    // The page PNG is already written; a failure here leaves it in place.
    std::ofstream fnt(folder + "/" + name + ".fnt", std::ios::binary);
    fnt.write(reinterpret_cast<const char*>(out.Data().data()), static_cast<std::streamsize>(out.Data().size()));
    // Catches a failed open as well as a failed write.
    if (!fnt)
        return Fail("cannot write the .fnt file");
    // index ends at 191, the total number of characters written.
    std::printf("%s.fnt: %d characters on a %d x %d page\n", name.c_str(), index, width, height);
    return 0;
}

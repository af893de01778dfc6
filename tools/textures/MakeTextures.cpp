// Writes the sample textures as DDS files:
//   make_textures <output folder>
// Chair_Dark.dds: 256 x 256 dark wood grain, BC1 (DXT1) with its full mip chain.
// Blue_Solid, Blue_Ghost, Red_Solid, Red_Ghost (.dds): 64 x 64 platform tiles
// of the two player colours, solid or faded (the colour the player passes).
#include <cstring>
#include <algorithm>
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
struct Image
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

float Hash(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise that wraps every 'period' cells, so the texture tiles.
float Noise(float x, float y, int period)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

Image DarkWood(int size)
{
    Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Grain runs along v; the rings wobble with low-frequency noise.
            const float wobble = Noise(u * 4.0f, v * 2.0f, 4) * 0.6f + Noise(u * 16.0f, v * 4.0f, 16) * 0.1f;
            const float rings = 0.5f + 0.5f * std::sin((u * 24.0f + wobble * 6.0f) * 3.14159265f);
            const float fibre = Noise(u * 64.0f, v * 8.0f, 64) * 0.25f;
            const float t = std::fmin(1.0f, rings * 0.7f + fibre);
            auto channel = [t](float dark, float light) {
                return static_cast<std::uint8_t>(std::lround(dark + (light - dark) * t));
            };
            std::uint8_t* p = &image.Rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = channel(38, 74);
            p[1] = channel(24, 46);
            p[2] = channel(16, 30);
            p[3] = 255;
        }
    }
    return image;
}

// A tile of one colour with a lighter rim; a ghost tile is dark with only a
// thin rim of the colour, so passable platforms read as outlines.
Image Tile(int size, int r, int g, int b, bool ghost)
{
    Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            const bool rim = edge < (ghost ? 2 : 4);
            float k = ghost ? (rim ? 0.9f : 0.18f) : (rim ? 1.0f : 0.75f + 0.1f * Noise(x / 8.0f, y / 8.0f, size / 8));
            std::uint8_t* p = &image.Rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const int lift = rim && !ghost ? 60 : 0;
            p[0] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(std::lround(r * k)) + lift));
            p[1] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(std::lround(g * k)) + lift));
            p[2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(std::lround(b * k)) + lift));
            p[3] = 255;
        }
    }
    return image;
}

Image HalfSize(const Image& source)
{
    Image half{std::max(1, source.Width / 2), std::max(1, source.Height / 2), {}};
    half.Rgba.resize(static_cast<std::size_t>(half.Width) * half.Height * 4);
    for (int y = 0; y < half.Height; ++y)
        for (int x = 0; x < half.Width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        const int sx = std::min(source.Width - 1, x * 2 + dx), sy = std::min(source.Height - 1, y * 2 + dy);
                        sum += source.Rgba[(static_cast<std::size_t>(sy) * source.Width + sx) * 4 + c];
                    }
                half.Rgba[(static_cast<std::size_t>(y) * half.Width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

void CompressBc1(const Image& image, std::vector<std::uint8_t>& out)
{
    for (int by = 0; by < (image.Height + 3) / 4; ++by)
        for (int bx = 0; bx < (image.Width + 3) / 4; ++bx)
        {
            std::uint8_t block[64];
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    // Edge texels repeat into blocks that overhang small mips.
                    const int sx = std::min(image.Width - 1, bx * 4 + x), sy = std::min(image.Height - 1, by * 4 + y);
                    for (int c = 0; c < 4; ++c)
                        block[(y * 4 + x) * 4 + c] = image.Rgba[(static_cast<std::size_t>(sy) * image.Width + sx) * 4 + c];
                }
            std::uint8_t packed[8];
            stb_compress_dxt_block(packed, block, 0, STB_DXT_HIGHQUAL);
            out.insert(out.end(), packed, packed + 8);
        }
}

template <class T>
void Put(std::vector<std::uint8_t>& out, T value)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

bool WriteBc1Dds(const std::string& path, const Image& top)
{
    std::vector<Image> mips{top};
    while (mips.back().Width > 1 || mips.back().Height > 1)
        mips.push_back(HalfSize(mips.back()));
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    Put<std::uint32_t>(out, 124);
    Put<std::uint32_t>(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x80000); // caps, size, pixel format, mips, linear size
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(top.Height));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(top.Width));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(((top.Width + 3) / 4) * ((top.Height + 3) / 4) * 8));
    Put<std::uint32_t>(out, 0);
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(mips.size()));
    out.insert(out.end(), 44, 0);
    Put<std::uint32_t>(out, 32);
    Put<std::uint32_t>(out, 0x4);
    out.insert(out.end(), {'D', 'X', 'T', '1'});
    out.insert(out.end(), 20, 0);
    Put<std::uint32_t>(out, 0x1000 | 0x8 | 0x400000); // texture, complex, mipmap
    out.insert(out.end(), 16, 0);
    for (const Image& mip : mips)
        CompressBc1(mip, out);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_textures <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = WriteBc1Dds(folder + "/Chair_Dark.dds", DarkWood(256)) &&
                         WriteBc1Dds(folder + "/Blue_Solid.dds", Tile(64, 50, 140, 255, false)) &&
                         WriteBc1Dds(folder + "/Blue_Ghost.dds", Tile(64, 50, 140, 255, true)) &&
                         WriteBc1Dds(folder + "/Red_Solid.dds", Tile(64, 255, 60, 50, false)) &&
                         WriteBc1Dds(folder + "/Red_Ghost.dds", Tile(64, 255, 60, 50, true));
    if (!written)
    {
        std::fprintf(stderr, "make_textures: could not write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

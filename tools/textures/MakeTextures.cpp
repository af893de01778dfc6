// Writes the sample textures as DDS files:
//   make_textures <output folder>
// Chair_Dark.dds: 256 x 256 dark wood grain, BC1 (DXT1) with its full mip chain.
// Blue_Solid, Blue_Ghost, Red_Solid, Red_Ghost (.dds): 64 x 64 platform tiles
// of the two player colours, solid or faded (the colour the player passes).
// The game's other surfaces (.dds, BC1): Stone and Grass tiles, the player
// figure's skin, the coin, the bounce pad, the laser beam and the neon props'
// maps; SkyCube.dds, an uncompressed cube map the shiny materials reflect.
// Screen sprites (.png, with alpha): the heads-up icons, panels, buttons and
// the particle dot.
#include <algorithm>
#include <cstring>
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stb_image_write.h>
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
            auto channel = [t](float dark, float light)
            { return static_cast<std::uint8_t>(std::lround(dark + (light - dark) * t)); };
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
                        const int sx = std::min(source.Width - 1, x * 2 + dx),
                                  sy = std::min(source.Height - 1, y * 2 + dy);
                        sum += source.Rgba[(static_cast<std::size_t>(sy) * source.Width + sx) * 4 + c];
                    }
                half.Rgba[(static_cast<std::size_t>(y) * half.Width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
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
                        block[(y * 4 + x) * 4 + c] =
                            image.Rgba[(static_cast<std::size_t>(sy) * image.Width + sx) * 4 + c];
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
    Put<std::uint32_t>(out,
                       0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x80000); // caps, size, pixel format, mips, linear size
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

// Writes every pixel from shade(u, v) -> {r, g, b, a} in 0..1, u and v at
// texel centres.
template <class Shade>
Image Paint(int width, int height, Shade shade)
{
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const std::array<float, 4> c = shade(u, v);
            std::uint8_t* p = &image.Rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int i = 0; i < 4; ++i)
                p[i] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(c[static_cast<std::size_t>(i)], 0.0f, 1.0f) * 255.0f));
        }
    return image;
}

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Weathered stone slabs: a grid of rounded blocks with noise.
Image Stone(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float gu = std::fmod(u * 4.0f, 1.0f),
                                 gv = std::fmod(v * 4.0f + (static_cast<int>(u * 4.0f) % 2) * 0.5f, 1.0f);
                     const float edge = std::min(std::min(gu, 1.0f - gu), std::min(gv, 1.0f - gv));
                     const float mortar = Smooth(0.02f, 0.06f, edge);
                     const float n = Noise(u * 16.0f, v * 16.0f, 16) * 0.15f + Noise(u * 64.0f, v * 64.0f, 64) * 0.08f;
                     const float k = (0.55f + n) * (0.45f + 0.55f * mortar);
                     return {k * 0.95f, k * 0.93f, k * 0.88f, 1.0f};
                 });
}

Image Grass(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float n = Noise(u * 8.0f, v * 8.0f, 8) * 0.5f + Noise(u * 32.0f, v * 32.0f, 32) * 0.3f +
                                     Noise(u * 128.0f, v * 128.0f, 128) * 0.2f;
                     return {0.18f + 0.12f * n, 0.45f + 0.25f * n, 0.12f + 0.08f * n, 1.0f};
                 });
}

// The player figure's skin in quarters: body (top left, near white so the
// colour tint shows), face (top right: two eyes and a mouth), boots and
// gloves (bottom left).
Image Figure(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     if (v >= 0.5f)
                         return {0.22f, 0.22f, 0.26f, 1.0f};
                     if (u < 0.5f)
                     {
                         const float seam =
                             Smooth(0.0f, 0.04f, std::min(u, 0.5f - u)) * Smooth(0.0f, 0.04f, std::min(v, 0.5f - v));
                         return {0.75f + 0.2f * seam, 0.75f + 0.2f * seam, 0.75f + 0.2f * seam, 1.0f};
                     }
                     const float fu = (u - 0.5f) * 2.0f, fv = v * 2.0f;
                     auto eye = [&](float cx) { return std::hypot(fu - cx, (fv - 0.42f) * 1.4f) < 0.09f; };
                     const bool mouth = fv > 0.68f && fv < 0.74f && fu > 0.36f && fu < 0.64f;
                     if (eye(0.32f) || eye(0.68f) || mouth)
                         return {0.08f, 0.08f, 0.12f, 1.0f};
                     return {0.96f, 0.96f, 0.96f, 1.0f};
                 });
}

// A coin face: a raised rim and a star, light so that a gold tint shows.
Image CoinFace(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
                     const float r = std::hypot(x, y);
                     const float angle = std::atan2(y, x);
                     const float star = 0.45f + 0.18f * std::cos(5.0f * angle);
                     float k = 0.8f;
                     if (r > 0.82f)
                         k = 1.0f;
                     else if (r < star)
                         k = 0.95f;
                     else if (r > 0.76f)
                         k = 0.6f;
                     return {k, k, k, 1.0f};
                 });
}

// Black and yellow chevrons pointing up the pad.
Image JumpPad(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float chevron = std::fmod(v * 3.0f + std::fabs(u - 0.5f) * 2.0f, 1.0f);
                     const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
                     if (edge < 0.06f)
                         return {0.15f, 0.15f, 0.15f, 1.0f};
                     return chevron < 0.5f ? std::array<float, 4>{1.0f, 0.85f, 0.1f, 1.0f}
                                           : std::array<float, 4>{0.1f, 0.1f, 0.1f, 1.0f};
                 });
}

// A beam seen side on: a white core with a soft falloff across v and a
// faint ripple along u.
Image LaserBeam(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float across = std::fabs(v - 0.5f) * 2.0f;
                     const float core = 1.0f - Smooth(0.0f, 0.35f, across);
                     const float glow = 1.0f - Smooth(0.2f, 1.0f, across);
                     const float ripple = 0.85f + 0.15f * std::sin(u * 6.2831853f * 4.0f);
                     const float k = std::min(1.0f, core + 0.5f * glow * ripple);
                     return {k, k, k, 1.0f};
                 });
}

// The neon props' maps: a mask whose red, green and blue channels mark the
// tubes of the three neon colours (a ring, a bar and a border), the dark
// painted metal under them, a flat normal map and an occlusion-roughness-
// metal map (r occlusion, g roughness, b metalness).
Image NeonMask(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float x = u - 0.5f, y = v - 0.5f;
                     const float ring = 1.0f - Smooth(0.015f, 0.035f, std::fabs(std::hypot(x, y) - 0.28f));
                     const float bar = (std::fabs(y) < 0.03f && std::fabs(x) < 0.2f) ? 1.0f : 0.0f;
                     const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
                     const float border = 1.0f - Smooth(0.03f, 0.05f, std::fabs(edge - 0.06f));
                     return {ring, bar, border, 1.0f};
                 });
}

Image NeonBase(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float n = Noise(u * 16.0f, v * 16.0f, 16) * 0.06f;
                     return {0.12f + n, 0.12f + n, 0.15f + n, 1.0f};
                 });
}

Image FlatNormal(int size)
{
    return Paint(size, size,
                 [](float, float) -> std::array<float, 4> {
                     return {0.5f, 0.5f, 1.0f, 1.0f};
                 });
}

Image NeonOrm(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4> {
                     return {1.0f, 0.35f + 0.2f * Noise(u * 8.0f, v * 8.0f, 8), 0.9f, 1.0f};
                 });
}

// Six faces of a night sky over a dim horizon, in the cube order +x, -x,
// +y, -y, +z, -z; the direction of each texel gives its colour.
bool WriteSkyCube(const std::string& path, int size)
{
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    Put<std::uint32_t>(out, 124);
    Put<std::uint32_t>(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8); // caps, size, pixel format, pitch
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(size));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(size));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(size * 4));
    Put<std::uint32_t>(out, 0);
    Put<std::uint32_t>(out, 1);
    out.insert(out.end(), 44, 0);
    Put<std::uint32_t>(out, 32);
    Put<std::uint32_t>(out, 0x40 | 0x1); // RGB with alpha
    Put<std::uint32_t>(out, 0);
    Put<std::uint32_t>(out, 32);
    Put<std::uint32_t>(out, 0x000000FF);
    Put<std::uint32_t>(out, 0x0000FF00);
    Put<std::uint32_t>(out, 0x00FF0000);
    Put<std::uint32_t>(out, 0xFF000000);
    Put<std::uint32_t>(out, 0x1000 | 0x8);   // texture, complex
    Put<std::uint32_t>(out, 0x200 | 0xFC00); // cube map with all six faces
    out.insert(out.end(), 12, 0);
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const float a = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
                const float b = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
                // Direction per face, as the cube map addresses it.
                const float dirs[6][3] = {{1, -b, -a}, {-1, -b, a}, {a, 1, b}, {a, -1, -b}, {a, -b, 1}, {-a, -b, -1}};
                const float* d = dirs[face];
                const float up = d[1] / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                const float horizon = 1.0f - Smooth(0.0f, 0.5f, std::fabs(up));
                const float star = up > 0.1f && Hash(face * 977 + x, y) > 0.985f ? 0.8f : 0.0f;
                const float r = 0.05f + 0.35f * horizon + star, g = 0.06f + 0.2f * horizon + star,
                            bl = 0.16f + 0.3f * horizon + star;
                for (float c : {r, g, bl, 1.0f})
                    out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)));
            }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// Screen sprites, white where a sprite colour should tint them.
Image HeartIcon(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     // The implicit heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0.
                     const float x = (u - 0.5f) * 2.6f, y = (0.45f - v) * 2.6f;
                     const float f = std::pow(x * x + y * y - 1.0f, 3.0f) - x * x * y * y * y;
                     const float inside = 1.0f - Smooth(-0.02f, 0.02f, f);
                     const float shine = std::hypot(u - 0.35f, v - 0.3f) < 0.08f ? 0.35f : 0.0f;
                     return {0.9f + shine, 0.15f + shine, 0.2f + shine, inside};
                 });
}

Image CoinIcon(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                     const float inside = 1.0f - Smooth(0.9f, 0.96f, r);
                     const float ring = r > 0.7f ? 0.8f : 1.0f;
                     return {1.0f * ring, 0.8f * ring, 0.2f * ring, inside};
                 });
}

// A rounded rectangle: dark and see-through for panels, with a light rim.
Image RoundedPanel(int width, int height, float radius, std::array<float, 4> fill, std::array<float, 4> rim)
{
    return Paint(width, height,
                 [=](float u, float v) -> std::array<float, 4>
                 {
                     const float px = u * static_cast<float>(width), py = v * static_cast<float>(height);
                     const float qx = std::max(std::fabs(px - width * 0.5f) - (width * 0.5f - radius), 0.0f);
                     const float qy = std::max(std::fabs(py - height * 0.5f) - (height * 0.5f - radius), 0.0f);
                     const float outside = std::hypot(qx, qy) - radius; // < 0 inside
                     const float alpha = 1.0f - Smooth(-1.0f, 0.5f, outside);
                     const float rimWeight = Smooth(-4.0f, -2.0f, outside);
                     std::array<float, 4> c;
                     for (int i = 0; i < 3; ++i)
                         c[static_cast<std::size_t>(i)] =
                             fill[static_cast<std::size_t>(i)] +
                             (rim[static_cast<std::size_t>(i)] - fill[static_cast<std::size_t>(i)]) * rimWeight;
                     c[3] = alpha * (fill[3] + (rim[3] - fill[3]) * rimWeight);
                     return c;
                 });
}

// A soft round dot for particles.
Image ParticleDot(int size)
{
    return Paint(size, size,
                 [](float u, float v) -> std::array<float, 4>
                 {
                     const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                     const float a = 1.0f - Smooth(0.0f, 1.0f, r);
                     return {1.0f, 1.0f, 1.0f, a * a};
                 });
}

bool WritePng(const std::string& path, const Image& image)
{
    return stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.Rgba.data(), image.Width * 4) != 0;
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_textures <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written =
        WriteBc1Dds(folder + "/Chair_Dark.dds", DarkWood(256)) &&
        WriteBc1Dds(folder + "/Blue_Solid.dds", Tile(64, 50, 140, 255, false)) &&
        WriteBc1Dds(folder + "/Blue_Ghost.dds", Tile(64, 50, 140, 255, true)) &&
        WriteBc1Dds(folder + "/Red_Solid.dds", Tile(64, 255, 60, 50, false)) &&
        WriteBc1Dds(folder + "/Red_Ghost.dds", Tile(64, 255, 60, 50, true)) &&
        WriteBc1Dds(folder + "/Stone.dds", Stone(128)) && WriteBc1Dds(folder + "/Grass.dds", Grass(128)) &&
        WriteBc1Dds(folder + "/Figure.dds", Figure(64)) && WriteBc1Dds(folder + "/Coin.dds", CoinFace(64)) &&
        WriteBc1Dds(folder + "/JumpPad.dds", JumpPad(64)) && WriteBc1Dds(folder + "/Laser.dds", LaserBeam(64)) &&
        WriteBc1Dds(folder + "/NeonMask.dds", NeonMask(128)) && WriteBc1Dds(folder + "/NeonBase.dds", NeonBase(64)) &&
        WriteBc1Dds(folder + "/FlatNormal.dds", FlatNormal(8)) && WriteBc1Dds(folder + "/NeonORM.dds", NeonOrm(64)) &&
        WriteSkyCube(folder + "/SkyCube.dds", 32) && WritePng(folder + "/Heart.png", HeartIcon(64)) &&
        WritePng(folder + "/CoinIcon.png", CoinIcon(64)) &&
        // Opaque, so that text on a panel reads the same whatever glows behind it.
        WritePng(folder + "/Panel.png",
                 RoundedPanel(256, 128, 16, {0.05f, 0.06f, 0.1f, 1.0f}, {0.8f, 0.85f, 1.0f, 1.0f})) &&
        WritePng(folder + "/Button.png",
                 RoundedPanel(256, 64, 14, {0.95f, 0.95f, 0.95f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f})) &&
        WritePng(folder + "/Particle.png", ParticleDot(32));
    if (!written)
    {
        std::fprintf(stderr, "make_textures: could not write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

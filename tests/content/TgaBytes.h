#pragma once
#include <cstddef>
#include <string>

// A 24-bit TGA of side x side texels of one grey shade, rows from the top:
// uncompressed, or run-length encoded (a few bytes a packet of 128 texels,
// so that a picture of gigabytes decoded takes megabytes on disk).
inline std::string TgaBytes(int side, char shade, bool rle)
{
    std::string bytes(18, '\0');
    bytes[2] = rle ? 10 : 2;
    bytes[12] = static_cast<char>(side & 0xff);
    bytes[13] = static_cast<char>(side >> 8);
    bytes[14] = bytes[12];
    bytes[15] = bytes[13];
    bytes[16] = 24;
    bytes[17] = 0x20;
    const std::size_t texels = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    if (!rle)
        return bytes + std::string(texels * 3, shade);
    const std::string packet = std::string(1, '\xff') + std::string(3, shade);
    bytes.reserve(bytes.size() + (texels + 127) / 128 * packet.size());
    for (std::size_t done = 0; done < texels; done += 128)
        bytes += packet;
    return bytes;
}

#include "platform/image/ImageData.h"

#include <fstream>

bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    if (!stream.is_open())
        return false;
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > ImageLimits::MaxBytes)
        return false;
    stream.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    return size == 0 || static_cast<bool>(stream.read(reinterpret_cast<char*>(bytes.data()), size));
}

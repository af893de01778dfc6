#include "platform/image/ImageData.h"

#include "platform/files/RegularFile.h"

bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    // Only regular files: a FIFO would block the open, a device be read on
    // and on.
    const RegularFile::Status status = RegularFile::Read(path, ImageLimits::MaxBytes, bytes);
    if (status == RegularFile::Status::Ok)
        return true;
    if (pReason)
        *pReason = RegularFile::StatusText(status, path);
    return false;
}

#include "engine/content/ContentPath.h"

#include "platform/strings/WideString.h"

#include <sys/stat.h>

std::string ToFileSystemPath(std::wstring_view path)
{
    std::string bytes = NarrowBytes(path);
    for (char& c : bytes)
        if (c == '\\')
            c = '/';
    return bytes;
}

namespace
{
bool Stat(std::wstring_view path, struct stat& info)
{
    // A zero unit would cut the name short at the file system.
    if (path.find(L'\0') != std::wstring_view::npos)
        return false;
    return ::stat(ToFileSystemPath(path).c_str(), &info) == 0;
}
}

bool PathExists(std::wstring_view path)
{
    struct stat info {};
    return Stat(path, info);
}

bool IsRegularFile(std::wstring_view path)
{
    struct stat info {};
    return Stat(path, info) && !S_ISDIR(info.st_mode);
}

/*
 * Turns engine data paths (wide strings) into the byte paths the file system takes, and answers
 * questions about them through stat: whether an entry exists, why it cannot be looked at, whether
 * it is not a folder, and its whole contents. Every query first refuses a path holding a zero
 * unit, as not found or false. While any FileCheckScope lives, IsRegularFile answers go into one
 * map keyed by path, and the last scope to end clears that map.
 */
#include "engine/content/ContentPath.h"

#include "platform/strings/WideString.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unordered_map>

std::string ToFileSystemPath(std::wstring_view path)
{
    std::string bytes = NarrowBytes(path);
    // Example: L"meshes\\box.twm" becomes "meshes/box.twm"; every backslash becomes a separator,
    // wherever it stands.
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

RegularFile::Status ReadContentFile(std::wstring_view path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (path.find(L'\0') != std::wstring_view::npos)
        return RegularFile::Status::NotFound;
    return RegularFile::Read(ToFileSystemPath(path), maxBytes, bytes);
}

RegularFile::Status PathStatus(std::wstring_view path)
{
    if (path.find(L'\0') != std::wstring_view::npos)
        return RegularFile::Status::NotFound;
    struct stat info
    {
    };
    if (::stat(ToFileSystemPath(path).c_str(), &info) == 0)
        return RegularFile::Status::Ok;
    // errno is read straight after the failing stat, before another call could change it.
    return RegularFile::StatusOfError(errno);
}

bool PathExists(std::wstring_view path)
{
    struct stat info
    {
    };
    return Stat(path, info);
}

namespace
{
int g_CheckScopes = 0;

// Looked up by view: asking must not cost a string of its own.
struct PathHash
{
    using is_transparent = void;
    std::size_t operator()(std::wstring_view path) const { return std::hash<std::wstring_view>{}(path); }
};

std::unordered_map<std::wstring, bool, PathHash, std::equal_to<>>& CheckedFiles()
{
    static std::unordered_map<std::wstring, bool, PathHash, std::equal_to<>> checked;
    return checked;
}

bool LookIsRegularFile(std::wstring_view path)
{
    struct stat info
    {
    };
    return Stat(path, info) && !S_ISDIR(info.st_mode);
}
}

bool IsRegularFile(std::wstring_view path)
{
    // Outside any scope each call asks the file system again and nothing is stored.
    if (g_CheckScopes == 0)
        return LookIsRegularFile(path);
    auto& checked = CheckedFiles();
    if (const auto it = checked.find(path); it != checked.end())
        return it->second;
    const bool regular = LookIsRegularFile(path);
    // Both answers are kept, so a path first found missing stays missing for the rest of the
    // scope.
    checked.emplace(std::wstring(path), regular);
    return regular;
}

FileCheckScope::FileCheckScope() { ++g_CheckScopes; }

FileCheckScope::~FileCheckScope()
{
    // Only the outermost scope's end clears the map; nested scopes share its entries.
    if (--g_CheckScopes == 0)
        CheckedFiles().clear();
}

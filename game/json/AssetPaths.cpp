#include "game/json/AssetPaths.h"

#include "platform/strings/WideString.h"

#include <sys/stat.h>

namespace
{
bool EndsWith(std::wstring_view path, std::wstring_view extension)
{
    return extension.size() < path.size() && path.substr(path.size() - extension.size()) == extension;
}

bool IsExistingFile(std::wstring_view path)
{
    // Data paths are opened by their bytes; a '\' in data means '/'.
    std::string bytes = NarrowBytes(path);
    for (char& c : bytes)
        if (c == '\\')
            c = '/';
    struct stat info
    {
    };
    return ::stat(bytes.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
}

bool IsValidFile(std::wstring_view path, std::initializer_list<std::wstring_view> extensions, bool extensionOnly)
{
    bool matched = false;
    for (std::wstring_view extension : extensions)
        matched = matched || EndsWith(path, extension);
    if (!matched)
        return false;
    // A zero unit would cut the path short at the file system.
    if (path.find(L'\0') != std::wstring_view::npos)
        return extensionOnly;
    return extensionOnly || IsExistingFile(path);
}

bool IsModelFile(std::wstring_view path) { return IsValidFile(path, {L".twm"}, false); }
bool IsTextureFile(std::wstring_view path) { return IsValidFile(path, {L".png", L".jpg", L".dds"}, false); }
bool IsJsonFile(std::wstring_view path, bool extensionOnly) { return IsValidFile(path, {L".json"}, extensionOnly); }
bool IsSpriteFile(std::wstring_view path) { return IsValidFile(path, {L".png", L".jpg"}, false); }
bool IsFontFile(std::wstring_view path) { return IsValidFile(path, {L".fnt"}, false); }
bool IsPhysicsMeshFile(std::wstring_view path) { return IsValidFile(path, {L".twpt"}, false); }

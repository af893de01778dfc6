#include "game/json/AssetPaths.h"

#include "platform/strings/WideString.h"

#include <sys/stat.h>

namespace
{
bool EndsWith(std::wstring_view path, std::wstring_view extension)
{
    return extension.size() < path.size() && path.substr(path.size() - extension.size()) == extension;
}

bool HasExtension(std::wstring_view path, std::initializer_list<std::wstring_view> extensions)
{
    bool matched = false;
    for (std::wstring_view extension : extensions)
        matched = matched || EndsWith(path, extension);
    return matched;
}

enum class Entry
{
    Missing,
    Folder,
    Other,
};

Entry EntryOf(std::wstring_view path)
{
    // Data paths are opened by their bytes; a '\' in data means '/'.
    std::string bytes = NarrowBytes(path);
    for (char& c : bytes)
        if (c == '\\')
            c = '/';
    struct stat info
    {
    };
    if (::stat(bytes.c_str(), &info) != 0)
        return Entry::Missing;
    return S_ISDIR(info.st_mode) ? Entry::Folder : Entry::Other;
}
}

bool IsValidFile(std::wstring_view path, std::initializer_list<std::wstring_view> extensions, bool extensionOnly)
{
    if (!HasExtension(path, extensions))
        return false;
    // A zero unit would cut the path short at the file system.
    if (path.find(L'\0') != std::wstring_view::npos)
        return extensionOnly;
    return extensionOnly || EntryOf(path) == Entry::Other;
}

std::wstring ValidFileProblem(std::wstring_view path, std::initializer_list<std::wstring_view> extensions)
{
    if (!HasExtension(path, extensions))
    {
        std::wstring names;
        for (std::wstring_view extension : extensions)
            names += (names.empty() ? L"" : L", ") + std::wstring(extension);
        return L"does not end in " + names + L" (letter case counts)";
    }
    if (path.find(L'\0') != std::wstring_view::npos)
        return L"holds a zero character";
    switch (EntryOf(path))
    {
    case Entry::Missing: return L"not found";
    case Entry::Folder: return L"names a folder";
    case Entry::Other: break;
    }
    return {};
}

bool IsModelFile(std::wstring_view path) { return IsValidFile(path, {L".twm"}, false); }
bool IsTextureFile(std::wstring_view path) { return IsValidFile(path, {L".png", L".jpg", L".dds"}, false); }
std::wstring TextureFileProblem(std::wstring_view path) { return ValidFileProblem(path, {L".png", L".jpg", L".dds"}); }
bool IsJsonFile(std::wstring_view path, bool extensionOnly) { return IsValidFile(path, {L".json"}, extensionOnly); }
bool IsSpriteFile(std::wstring_view path) { return IsValidFile(path, {L".png", L".jpg"}, false); }
bool IsFontFile(std::wstring_view path) { return IsValidFile(path, {L".fnt"}, false); }
bool IsPhysicsMeshFile(std::wstring_view path) { return IsValidFile(path, {L".twpt"}, false); }

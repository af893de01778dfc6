/*
 * Checks data paths by extension and, through stat, by what they name. EndsWith and HasExtension
 * test the suffix, and EntryOf sorts the entry as missing (with errno), folder or other; the
 * public checks and problem texts build on those. The per-kind wrappers fix each asset's extension
 * list.
 */
#include "game/json/AssetPaths.h"

#include "platform/files/RegularFile.h"
#include "platform/strings/WideString.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{
bool EndsWith(std::wstring_view path, std::wstring_view extension)
{
    // The strict < means a bare extension is no file name: ".png" fails while "a.png" passes.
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

struct Found
{
    Entry Kind;
    int Error; // why there is none, when Missing
};

Found EntryOf(std::wstring_view path)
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
        return {Entry::Missing, errno};
    return {S_ISDIR(info.st_mode) ? Entry::Folder : Entry::Other, 0};
}
}

bool IsValidFile(std::wstring_view path, std::initializer_list<std::wstring_view> extensions, bool extensionOnly)
{
    if (!HasExtension(path, extensions))
        return false;
    // A zero unit would cut the path short at the file system.
    if (path.find(L'\0') != std::wstring_view::npos)
        return extensionOnly;
    // A folder or a missing entry fails even with a good extension.
    return extensionOnly || EntryOf(path).Kind == Entry::Other;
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
    const Found found = EntryOf(path);
    switch (found.Kind)
    {
    case Entry::Missing:
        // A loop of symbolic links, say, is no missing file.
        return WidenBytes(RegularFile::StatusText(RegularFile::StatusOfError(found.Error)));
    case Entry::Folder: return L"names a folder";
    case Entry::Other: break;
    }
    // An existing non-folder entry with a good extension has no problem: the empty text matches
    // IsValidFile's true.
    return {};
}

std::wstring UnreachableProblem(std::wstring_view path)
{
    if (path.find(L'\0') != std::wstring_view::npos)
        return {};
    const Found found = EntryOf(path);
    if (found.Kind != Entry::Missing)
        return {};
    const RegularFile::Status status = RegularFile::StatusOfError(found.Error);
    // A plain not-found, an existing entry or a path with a zero unit all give empty text, so only
    // the other stat failures are named.
    return status == RegularFile::Status::NotFound ? std::wstring() : WidenBytes(RegularFile::StatusText(status));
}

bool IsModelFile(std::wstring_view path) { return IsValidFile(path, {L".twm"}, false); }
bool IsTextureFile(std::wstring_view path) { return IsValidFile(path, {L".png", L".jpg", L".dds"}, false); }
std::wstring TextureFileProblem(std::wstring_view path) { return ValidFileProblem(path, {L".png", L".jpg", L".dds"}); }
bool IsJsonFile(std::wstring_view path, bool extensionOnly) { return IsValidFile(path, {L".json"}, extensionOnly); }
bool IsSpriteFile(std::wstring_view path) { return IsValidFile(path, {L".png", L".jpg"}, false); }
bool IsFontFile(std::wstring_view path) { return IsValidFile(path, {L".fnt"}, false); }
bool IsPhysicsMeshFile(std::wstring_view path) { return IsValidFile(path, {L".twpt"}, false); }

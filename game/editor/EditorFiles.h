#pragma once
#include <string>
#include <string_view>

// File handling of the editor windows: the paths they write to and how.
namespace EditorFiles
{
// A path the windows may write: not empty, relative to the working
// directory, no ".." step out of it, no zero character (the file opened
// would not be the one checked). Both separators count.
bool IsSafeAssetPath(std::wstring_view path);
// Replaces the file's contents: written beside it first and renamed over it,
// so a failed write leaves the old file whole. False (and a warning naming
// the file) when it cannot be written.
bool WriteWholeFile(const std::string& path, const std::string& text);
}

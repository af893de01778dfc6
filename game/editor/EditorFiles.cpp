/*
 * Checks paths the editor writes for an escape from the working directory, and replaces files
 * through a ".tmp" sibling that is renamed into place only after the whole write succeeded.
 */
#include "game/editor/EditorFiles.h"

#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace EditorFiles
{
bool IsSafeAssetPath(std::wstring_view path)
{
    if (path.empty() || path.find(L'\0') != std::wstring_view::npos)
        return false;
    if (path.front() == L'/' || path.front() == L'\\' || (path.size() > 1 && path[1] == L':'))
        return false;
    std::size_t start = 0;
    // Using <= also visits the empty segment after a trailing separator. For "a/..", the segments
    // are "a" and "..", so the path is rejected. For "a/", the last pass reads the empty substr(2,
    // 0), and then start becomes 3, which ends the loop.
    while (start <= path.size())
    {
        std::size_t end = path.find_first_of(L"/\\", start);
        if (end == std::wstring_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.close();
            // Checked after close, so an error while flushing the buffered bytes also counts as a
            // failed write.
            written = static_cast<bool>(out);
        }
    }
    std::error_code error;
    if (written)
    {
        // The error_code overload reports failure through error instead of throwing.
        std::filesystem::rename(temporary, path, error);
        written = !error;
    }
    if (!written)
    {
        // Removes whatever temporary was left. Its own error is ignored, since the warning below
        // is logged anyway.
        std::filesystem::remove(temporary, error);
        Logger::LogWarning(L"Could not write " + WidenBytes(path));
    }
    return written;
}
}

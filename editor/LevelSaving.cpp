/*
 * Checks where a level may be written and writes it through a temporary file in the target's own
 * folder. PathProblem resolves the path and accepts only ".json" files strictly below the working
 * folder's Resources folder. Write repeats that check, writes the text to a fresh mkstemp file,
 * and gives it the old file's permission bits (or 0644 when there is no old file). It then flushes
 * and closes the file, renames it over the target, and flushes the folder. Each failure before the
 * rename deletes the temporary file and returns a reason; success returns an empty string.
 */
#include "editor/LevelSaving.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Gives "what: " followed by the system's text for the error number.
std::string SystemReason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Compares path by path component. True only when every component of folder starts path and path
// has at least one more, so the folder itself is not inside it.
bool IsInside(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return p != path.end();
}
}

namespace LevelSaving
{
std::string PathProblem(const std::string& path)
{
    // At least one character must come before ".json", so a bare ".json" is refused.
    if (path.size() <= 5 || path.compare(path.size() - 5, 5, ".json") != 0)
        return "a level file must end in \".json\"";
    std::error_code error;
    // The existing part is resolved through links and "..", so IsInside compares real places and
    // not spellings.
    const fs::path resources = fs::weakly_canonical(fs::current_path(error) / "Resources", error);
    if (error)
        return "the Resources folder cannot be found: " + error.message();
    const fs::path target = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error)
        return "the path cannot be followed: " + error.message();
    if (!IsInside(target, resources))
        return "levels are saved only below " + resources.string();
    // A folder whose name ends in ".json" is refused too.
    if (fs::is_directory(target, error))
        return "it is a folder";
    return {};
}

std::string Write(const std::string& path, const std::string& text)
{
    if (std::string problem = PathProblem(path); !problem.empty())
        return problem;
    std::error_code error;
    // The same resolution PathProblem has just passed, so the error is not looked at again here.
    const fs::path target = fs::weakly_canonical(fs::absolute(path, error), error);
    const fs::path folder = target.parent_path();
    // The file sits beside the target so that the rename stays within one folder. mkstemp replaces
    // the XXXXXX in this buffer, so temporary then names the file actually made.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int file = mkstemp(temporary.data());
    if (file < 0)
        return SystemReason("a new file cannot be made in the level's folder", errno);
    // Used only while the descriptor is open: it closes it, removes the temporary file and builds
    // the reason.
    const auto fail = [&](const char* what, int code)
    {
        ::close(file);
        ::unlink(temporary.c_str());
        return SystemReason(what, code);
    };
    for (std::size_t done = 0; done < text.size();)
    {
        // write may take only part of the text, so the loop resumes at done. An interrupted call
        // is retried.
        const ssize_t wrote = ::write(file, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as no space, since it sets no errno.
        if (wrote <= 0)
            return fail("the level cannot be written", wrote < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
    // The new file keeps the old one's permissions (readable as it was).
    struct stat old = {};
    // Only the permission bits are copied; with no old file, the new one gets 0644.
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(file, old.st_mode & 07777);
    else
        ::fchmod(file, 0644);
    if (::fsync(file) != 0)
        return fail("the level cannot be flushed to the disk", errno);
    // Not through fail: the descriptor is already closed here, and fail would close it again.
    if (::close(file) != 0)
    {
        const int code = errno;
        ::unlink(temporary.c_str());
        return SystemReason("the level cannot be written", code);
    }
    // The rename replaces the target in one step, so a reader sees either the old file whole or
    // the new one whole.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
    {
        const int code = errno;
        ::unlink(temporary.c_str());
        return SystemReason("the new file cannot replace the old one", code);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    // A failure to flush the folder is not reported; the file is already in place.
    return {};
}
}

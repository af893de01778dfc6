#pragma once
#include <string>

// Writing a level file so that a failure never costs the file that was
// there: the text goes to a new file beside it, is flushed to the disk, and
// only then renamed over the old one.
namespace LevelSaving
{
// Why path may not be written (empty when it may): only ".json" files
// below the "Resources" folder of the working folder, whatever the path
// spells (".." and links followed).
std::string PathProblem(const std::string& path);
// Empty on success, else why nothing was replaced (the old file is whole).
std::string Write(const std::string& path, const std::string& text);
}

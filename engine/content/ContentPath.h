#pragma once
#include "platform/files/RegularFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// File-system form of a data path: its bytes by the engine's byte rule, with
// a '\' read as '/' (data written on Windows names folders that way).
std::string ToFileSystemPath(std::wstring_view path);
// True when the path names an existing entry (file or folder).
bool PathExists(std::wstring_view path);
// Why the path names no entry that can be looked at: NotFound, LinkLoop,
// NoAccess or NameTooLong; Ok when it names one (of any kind).
RegularFile::Status PathStatus(std::wstring_view path);
// True when the path names an existing entry that is not a folder.
bool IsRegularFile(std::wstring_view path);
// The whole file the path names, when it is a regular file of at most
// maxBytes (a path with a zero unit names none); the status says why not.
RegularFile::Status ReadContentFile(std::wstring_view path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// While one lives (they nest), IsRegularFile answers each path from its first
// look at the file system: a level load asks about the same few mesh files
// for every model it reads, a frame's update for every model whose mesh is
// set each frame, and the file system is taken not to change under one load
// or one frame.
class FileCheckScope
{
public:
    FileCheckScope();
    ~FileCheckScope();
    FileCheckScope(const FileCheckScope&) = delete;
    FileCheckScope& operator=(const FileCheckScope&) = delete;
};

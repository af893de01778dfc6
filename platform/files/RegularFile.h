#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads whole files that a user's data names (scenes, prefabs, textures,
// effects, includes, sounds, fonts, meshes). Only regular files are read, and
// never past a limit that suits the file's kind: a path that names a FIFO,
// a device such as /dev/zero, or a link to one would otherwise block the
// game in open() or be read until memory runs out. A FIFO is opened without
// blocking, so even its open returns at once.
class RegularFile
{
public:
    enum class Status
    {
        Ok,
        NotFound,    // no such file (or a folder on the way is missing)
        NotRegular,  // a folder, FIFO, socket or device
        TooLarge,    // larger than the limit the caller gave
        ReadError,   // opened, but reading failed (I/O)
        NoAccess,    // permission denied (to the file or a folder on the way)
        LinkLoop,    // symbolic links that lead back to themselves
        NameTooLong, // a name longer than the file system takes
    };

    // Limits for the kinds of file the game reads; each is far above the
    // largest such file a level needs and far below what would hurt.
    static constexpr std::size_t TextLimit = 64u << 20;    // scenes, prefabs, effects, includes
    static constexpr std::size_t BinaryLimit = 256u << 20; // meshes, textures, fonts, physics meshes
    static constexpr std::size_t SoundLimit = 512u << 20;  // encoded sound files

    // Reads the whole file into bytes (cleared first). Ok only when the file
    // is regular, no larger than maxBytes and read through to its end.
    static Status Read(const std::string& path, std::size_t maxBytes, std::string& bytes);
    static Status Read(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);
    // Opens the file for reading (its descriptor in fd, the caller closes
    // it) when it is regular and no larger than maxBytes, its size stored;
    // fd is -1 on every other status. For readers that take the file from a descriptor and
    // read it piece by piece (sounds stream from their file).
    static Status Open(const std::string& path, std::size_t maxBytes, int& fd, std::size_t* pSize = nullptr);
    // Ok when the path names a regular file no larger than maxBytes; its
    // size is stored. Nothing is read, and a FIFO is not opened.
    static Status Check(const std::string& path, std::size_t maxBytes, std::size_t* pSize = nullptr);
    // The status of a failed open, stat or access for its errno.
    static Status StatusOfError(int error);
    // A short reason for a message: "not a regular file (a FIFO)".
    static std::string StatusText(Status status, const std::string& path = {});
};

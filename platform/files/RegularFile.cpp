#include "platform/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    return "not a plain file";
}

RegularFile::Status StatusOfErrno(int error) { return RegularFile::StatusOfError(error); }

// Closes the descriptor on every way out.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    ~FileDescriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_Fd; }
    int Release()
    {
        const int fd = m_Fd;
        m_Fd = -1;
        return fd;
    }

private:
    int m_Fd;
};
} // namespace

RegularFile::Status RegularFile::Check(const std::string& path, std::size_t maxBytes, std::size_t* pSize)
{
    struct stat info = {};
    // stat follows links: a link to /dev/zero is judged by what it names.
    if (::stat(path.c_str(), &info) != 0)
        return StatusOfErrno(errno);
    if (!S_ISREG(info.st_mode))
        return Status::NotRegular;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Status::TooLarge;
    if (pSize)
        *pSize = static_cast<std::size_t>(info.st_size);
    return Status::Ok;
}

RegularFile::Status RegularFile::Open(const std::string& path, std::size_t maxBytes, int& fd, std::size_t* pSize)
{
    fd = -1;
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
    // The kind is then judged on what was opened, so a file swapped for a
    // FIFO between a check and the open is still refused.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return StatusOfErrno(errno);
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0)
        return Status::ReadError;
    if (!S_ISREG(info.st_mode))
        return Status::NotRegular;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Status::TooLarge;
    if (pSize)
        *pSize = static_cast<std::size_t>(info.st_size);
    fd = file.Release();
    return Status::Ok;
}

namespace
{
template <class Bytes>
RegularFile::Status ReadInto(const std::string& path, std::size_t maxBytes, Bytes& bytes)
{
    using Status = RegularFile::Status;
    bytes.clear();
    int fd = -1;
    std::size_t size = 0;
    if (const Status status = RegularFile::Open(path, maxBytes, fd, &size); status != Status::Ok)
        return status;
    const FileDescriptor file(fd);
    // Read to the end rather than trusting the size: a file that grows while
    // it is read is cut one byte past the limit and refused. The one byte
    // beyond the size is how the end, or growth, shows.
    const std::size_t cap = maxBytes + 1;
    bytes.resize(size + 1 < cap ? size + 1 : cap);
    std::size_t total = 0;
    for (;;)
    {
        if (total == bytes.size())
        {
            if (bytes.size() == cap)
                break;
            bytes.resize(bytes.size() * 2 < cap ? bytes.size() * 2 : cap);
        }
        const ssize_t got = ::read(file.Get(), reinterpret_cast<char*>(bytes.data()) + total, bytes.size() - total);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return Status::ReadError;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    bytes.resize(total);
    if (total > maxBytes)
    {
        bytes.clear();
        return Status::TooLarge;
    }
    return Status::Ok;
}
} // namespace

RegularFile::Status RegularFile::Read(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    return ReadInto(path, maxBytes, bytes);
}

RegularFile::Status RegularFile::Read(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    return ReadInto(path, maxBytes, bytes);
}

RegularFile::Status RegularFile::StatusOfError(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR: return Status::NotFound;
    case EACCES:
    case EPERM: return Status::NoAccess;
    case ELOOP: return Status::LinkLoop;
    case ENAMETOOLONG: return Status::NameTooLong;
    default: return Status::ReadError;
    }
}

std::string RegularFile::StatusText(Status status, const std::string& path)
{
    switch (status)
    {
    case Status::Ok: return "read";
    case Status::NotFound: return "not found";
    case Status::TooLarge: return "larger than the limit for its kind";
    case Status::ReadError: return "could not be read";
    case Status::NoAccess: return "not readable (permission denied)";
    case Status::LinkLoop: return "a loop of symbolic links";
    case Status::NameTooLong: return "a name too long for the file system";
    case Status::NotRegular: break;
    }
    struct stat info = {};
    if (!path.empty() && ::stat(path.c_str(), &info) == 0)
        return std::string("not a regular file (") + KindOf(info.st_mode) + ")";
    return "not a regular file";
}

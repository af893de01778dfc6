/*
 * Frames messages over a stream socket as an 8-byte header, the kind and then the payload length,
 * each a 32-bit little-endian value, followed by the payload. Send writes a whole frame or returns
 * false; Receive reads one whole frame under a single deadline shared by header and body, and
 * takes a length above kMaxMessage for a broken stream.
 */
#include "platform/effects/EffectCompilerChannel.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Far above any effect; a larger length means the stream is not ours.
constexpr std::uint32_t kMaxMessage = 256u << 20;

bool SendAll(int fd, const char* data, std::size_t size)
{
    // send may write only part of the buffer; EINTR is retried, while any other error or a
    // zero-byte write gives false.
    while (size > 0)
    {
        // No SIGPIPE when the other side has died: the caller hears of it.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// The deadline counts from start rather than from each call, so a message that arrives in small
// pieces still times out as a whole.
EffectCompilerChannel::Status ReceiveAll(int fd, char* data, std::size_t size, int timeoutMs, Clock::time_point start)
{
    while (size > 0)
    {
        int wait = -1;
        if (timeoutMs >= 0)
        {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (spent >= timeoutMs)
                return EffectCompilerChannel::Status::TimedOut;
            wait = static_cast<int>(timeoutMs - spent);
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return EffectCompilerChannel::Status::Closed;
        if (ready == 0)
            continue; // the clock decides at the top
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // recv returning 0 means the other side closed the socket.
        if (n <= 0)
            return EffectCompilerChannel::Status::Closed;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return EffectCompilerChannel::Status::Ok;
}
}

bool EffectCompilerChannel::Send(int fd, std::uint32_t kind, std::string_view payload)
{
    if (payload.size() > kMaxMessage)
        return false;
    char header[8];
    const auto size = static_cast<std::uint32_t>(payload.size());
    // Bytes go least significant first, whatever the host order: a length of 0x102 is sent as 02
    // 01 00 00.
    for (int i = 0; i < 4; ++i)
    {
        header[i] = static_cast<char>((kind >> (8 * i)) & 0xFF);
        header[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    return SendAll(fd, header, sizeof(header)) && SendAll(fd, payload.data(), payload.size());
}

EffectCompilerChannel::Status EffectCompilerChannel::Receive(int fd, std::uint32_t& kind, std::string& payload,
                                                             int timeoutMs)
{
    const Clock::time_point start = Clock::now();
    unsigned char header[8];
    Status status = ReceiveAll(fd, reinterpret_cast<char*>(header), sizeof(header), timeoutMs, start);
    if (status != Status::Ok)
        return status;
    kind = 0;
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
    {
        kind |= static_cast<std::uint32_t>(header[i]) << (8 * i);
        size |= static_cast<std::uint32_t>(header[4 + i]) << (8 * i);
    }
    // Checked before allocating, so a garbled header cannot make payload take up to 4 GiB.
    if (size > kMaxMessage)
        return Status::Closed;
    payload.assign(size, '\0');
    return ReceiveAll(fd, payload.data(), size, timeoutMs, start);
}

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Framed messages between the program and its effect compiler process, over
// a stream socket: a kind, a length and the bytes.
class EffectCompilerChannel
{
public:
    enum Kind : std::uint32_t
    {
        Request = 1,     // name, source
        Progress = 2,    // technique, pass, stage, entry: the shader being compiled now
        Result = 3,      // success, messages, the compiled effect
        Ready = 4,       // sent once when the process has started: nothing
        Included = 5,    // path, hash of its text ("" where no file was): an include just read
        OutOfMemory = 6, // nothing: the compile needed more memory than the process may have
    };
    enum class Status
    {
        Ok,
        Closed, // the other side is gone (or sent garbage)
        TimedOut,
    };

    static bool Send(int fd, std::uint32_t kind, std::string_view payload);
    // One whole message; timeoutMs < 0 waits for ever.
    static Status Receive(int fd, std::uint32_t& kind, std::string& payload, int timeoutMs);
};

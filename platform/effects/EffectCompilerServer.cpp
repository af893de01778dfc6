/*
 * Runs the compiler process's side of the channel: it announces Ready, then handles one compile
 * request at a time until the channel closes or misbehaves. Each request carries an effect name
 * and its source. While EffectCompiler::Compile runs, its progress and include callbacks stream
 * Progress and Included messages. A Result message follows, carrying success, the error text and
 * the archived effect. Before each compile, the processor-time limit is moved to just past the
 * time used so far.
 */
#include "platform/effects/EffectCompilerServer.h"

#include "platform/effects/EffectArchive.h"
#include "platform/effects/EffectCompiler.h"
#include "platform/effects/EffectCompilerChannel.h"

#include <new>
#include <sys/resource.h>

namespace
{
// A compile left running by a program that died goes on no longer than
// this in processor time; the program itself stops one much sooner.
constexpr rlim_t kRequestCpuSeconds = 60;

// Sets the soft CPU limit to the whole seconds used so far, plus one, plus kRequestCpuSeconds.
// After 5 s of user and system time it becomes 66 s, so each request gets about a minute, and the
// extra second covers the dropped fractions. Past the soft limit the kernel sends SIGXCPU. A
// finite hard limit no larger than that value leaves the soft limit as it was.
void LimitProcessorTime()
{
    rusage used = {};
    rlimit limit = {};
    if (::getrusage(RUSAGE_SELF, &used) != 0 || ::getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    const rlim_t soft = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + 1 + kRequestCpuSeconds;
    if (limit.rlim_max == RLIM_INFINITY || soft < limit.rlim_max)
        limit.rlim_cur = soft;
    ::setrlimit(RLIMIT_CPU, &limit);
}
}

// Returns 0 when the channel fails or closes. Returns 1 on an unexpected message kind, a malformed
// request or running out of memory.
int EffectCompilerServer::Serve(int fd)
{
    // Tells the program that this process started and can be given work.
    if (!EffectCompilerChannel::Send(fd, EffectCompilerChannel::Ready, {}))
        return 0;
    for (;;)
    {
        std::uint32_t kind = 0;
        std::string payload;
        if (EffectCompilerChannel::Receive(fd, kind, payload, -1) != EffectCompilerChannel::Status::Ok)
            return 0;
        if (kind != EffectCompilerChannel::Request)
            return 1;
        ArchiveReader request(payload);
        const std::string name = request.Str();
        const std::string source = request.Str();
        if (!request.Ok() || !request.AtEnd())
            return 1;

        // Latches false on the first failed send. Later callback sends are then skipped, and the
        // request ends without a Result.
        bool sent = true;
        auto progress =
            [&](const std::string& technique, const std::string& pass, FxStage stage, const std::string& entry)
        {
            ArchiveWriter w;
            w.Str(technique);
            w.Str(pass);
            w.U32(static_cast<std::uint32_t>(stage));
            w.Str(entry);
            sent = sent && EffectCompilerChannel::Send(fd, EffectCompilerChannel::Progress, w.Bytes());
        };
        auto included = [&](const std::string& path, const std::string& hash)
        {
            ArchiveWriter w;
            w.Str(path);
            w.Str(hash);
            sent = sent && EffectCompilerChannel::Send(fd, EffectCompilerChannel::Included, w.Bytes());
        };
        LimitProcessorTime();
        try
        {
            CompiledEffect compiled;
            std::string errors;
            const bool ok = EffectCompiler::Compile(source, name, compiled, errors, progress, included);
            ArchiveWriter result;
            result.Bool(ok);
            result.Str(errors);
            result.Str(ok ? EffectArchive::Write(compiled) : std::string());
            if (!sent || !EffectCompilerChannel::Send(fd, EffectCompilerChannel::Result, result.Bytes()))
                return 0;
        }
        catch (const std::bad_alloc&)
        {
            // The compilers may be left in any state: say why and end.
            EffectCompilerChannel::Send(fd, EffectCompilerChannel::OutOfMemory, {});
            return 1;
        }
    }
}

/*
 * Runs the effect compiler in a separate process and talks to it over a socket pair through
 * EffectCompilerChannel. Start creates the pair, launches either a helper by posix_spawn or a fork
 * of this program, and waits for its Ready message. Compile starts a process when none is running,
 * raises its data limit, sends one request and reads Progress and Included messages until a
 * Result. A timeout, garbled message or out-of-memory report kills the process with SIGKILL and
 * reaps it through Ended, which resets m_Pid and m_Fd so the next Compile starts a new one.
 */
#include "platform/effects/EffectCompilerProcess.h"

#include "platform/effects/EffectArchive.h"
#include "platform/effects/EffectCompilerChannel.h"
#include "platform/effects/EffectCompilerServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
const char* StageName(std::uint32_t stage)
{
    static const char* names[] = {"vertex", "geometry", "pixel"};
    return stage < 3 ? names[stage] : "unknown";
}

// 5000 ms gives "5 s", 1500 ms "1.5 s".
std::string Seconds(int ms)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g s", ms / 1000.0);
    return text;
}

// The private writable memory a process has mapped (what RLIMIT_DATA
// counts), in bytes; 0 when it cannot be read.
std::size_t DataOf(pid_t pid)
{
    // The VmData line is in kB, hence the factor 1024; a missing file or line gives 0.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0)
            return static_cast<std::size_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
    return 0;
}
}

EffectCompilerProcess::EffectCompilerProcess(std::vector<std::string> command, std::size_t memoryLimit)
    : m_Command(std::move(command)), m_MemoryLimit(memoryLimit)
{
}

EffectCompilerProcess::~EffectCompilerProcess() { Stop(); }

bool EffectCompilerProcess::Start(std::string& why, int readyLimitMs)
{
    int pair[2];
    // Close-on-exec keeps both ends out of other children; the child's end becomes inheritable
    // only through the dup2 onto fd 3 in Spawn.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
    {
        why = std::strerror(errno);
        return false;
    }
    // The child's end goes to fd 3; keep it off 0..3 here so that dup2
    // always makes a fresh, inheritable descriptor.
    const int childEnd = ::fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    ::close(pair[1]);
    if (childEnd < 0)
    {
        why = std::strerror(errno);
        ::close(pair[0]);
        return false;
    }
    // Only the fork needs the parent's end, to close it in the child; the parent closes childEnd
    // in either case, so that its own end reads end-of-stream once the child is gone.
    const bool started = m_Command.empty() ? Fork(childEnd, pair[0], why) : Spawn(childEnd, why);
    ::close(childEnd);
    if (!started)
    {
        ::close(pair[0]);
        return false;
    }
    m_Fd = pair[0];
    ++m_Starts;
    // A helper that cannot run (a broken binary, a missing library) ends
    // before it says it is ready.
    std::uint32_t kind = 0;
    std::string payload;
    const EffectCompilerChannel::Status status = EffectCompilerChannel::Receive(m_Fd, kind, payload, readyLimitMs);
    if (status == EffectCompilerChannel::Status::Ok && kind == EffectCompilerChannel::Ready)
        return true;
    ::kill(m_Pid, SIGKILL);
    const std::string how = Ended();
    why = status == EffectCompilerChannel::Status::TimedOut ? "it did not answer within " + Seconds(readyLimitMs)
                                                            : "it " + how + " before it was ready";
    return false;
}

bool EffectCompilerProcess::Spawn(int childEnd, std::string& why)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so the helper never waits on the program's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1); // stray output of the compilers goes to stderr
    posix_spawn_file_actions_adddup2(&actions, childEnd, 3);
    std::vector<std::string> args = m_Command;
    args.push_back("--serve");
    args.push_back("3");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] must be a path to the helper; its error comes
    // back as rc, not in errno.
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
    {
        why = std::string("cannot start '") + argv[0] + "': " + std::strerror(rc);
        return false;
    }
    m_Pid = pid;
    return true;
}

// The copy runs only the compilers and the socket: it never returns into
// the program's code, and leaves by _exit, so nothing of the program's
// state (its windows, files, exit handlers) is touched twice.
bool EffectCompilerProcess::Fork(int childEnd, int parentEnd, std::string& why)
{
    const pid_t pid = ::fork();
    // In the child: close the parent's end, disable core files so a crashing compiler leaves none,
    // then serve on childEnd.
    if (pid == 0)
    {
        ::close(parentEnd);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::_exit(EffectCompilerServer::Serve(childEnd));
    }
    if (pid < 0)
    {
        why = std::string("cannot start a copy of the program: ") + std::strerror(errno);
        return false;
    }
    m_Pid = pid;
    return true;
}

// Beyond what the process holds before each request, which for a copy of
// the program includes all of the program, and under AddressSanitizer its
// shadow memory. Only the soft limit, so that it can be set again.
void EffectCompilerProcess::LimitMemory()
{
    // With no limit set, or when VmData cannot be read, the limit is left as it is.
    const std::size_t now = m_MemoryLimit ? DataOf(m_Pid) : 0;
    rlimit limit = {};
    if (now == 0 || ::prlimit(m_Pid, RLIMIT_DATA, nullptr, &limit) != 0)
        return;
    const rlim_t wanted = static_cast<rlim_t>(now + m_MemoryLimit);
    // A process holding 300 MB with a 512 MB limit gets a soft limit of 812 MB, lowered to the
    // hard limit when that is finite and smaller.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || wanted < limit.rlim_max ? wanted : limit.rlim_max;
    ::prlimit(m_Pid, RLIMIT_DATA, &limit, nullptr);
}

std::string EffectCompilerProcess::Ended()
{
    // Callers that may leave the process running kill it first, because the waitpid below blocks
    // until it ends.
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    std::string how = "stopped";
    if (m_Pid > 0)
    {
        int status = 0;
        pid_t r;
        do
            r = ::waitpid(m_Pid, &status, 0);
        while (r < 0 && errno == EINTR);
        if (r == m_Pid && WIFSIGNALED(status))
            how = std::string("crashed (") + strsignal(WTERMSIG(status)) + ")";
        else if (r == m_Pid && WIFEXITED(status))
            how = "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    m_Pid = -1;
    return how;
}

void EffectCompilerProcess::Stop()
{
    if (m_Pid > 0)
        ::kill(m_Pid, SIGKILL);
    if (m_Pid > 0 || m_Fd >= 0)
        Ended();
}

bool EffectCompilerProcess::Compile(const std::string& source, const std::string& name, CompiledEffect& out,
                                    std::string& errors, int stepLimitMs, int startLimitMs)
{
    // Both are reset on every call, so they describe only this request.
    m_Unusable = false;
    m_Included.clear();
    std::string why;
    // m_Pid <= 0 means no running process; a running one is reused.
    if (m_Pid <= 0 && !Start(why, startLimitMs))
    {
        m_Unusable = true;
        errors += name + ": error: the shader compiler could not be started: " + why + "\n";
        return false;
    }
    // Measured before each request, so memory kept from earlier requests raises the base instead
    // of counting against this one.
    LimitMemory();
    ArchiveWriter request;
    request.Str(name);
    request.Str(source);
    // Each Progress message replaces this, so a failure names the shader being compiled when it
    // happened.
    std::string step = "while reading the effect";
    auto failure = [&](const std::string& what)
    {
        errors += name + ": error: the shader compiler " + what + " " + step + "; the effect is not loaded\n";
        return false;
    };
    // A garbled stream is as good as a dead process.
    auto dead = [&]
    {
        ::kill(m_Pid, SIGKILL);
        return failure(Ended());
    };
    if (!EffectCompilerChannel::Send(m_Fd, EffectCompilerChannel::Request, request.Bytes()))
        return failure(Ended());
    for (;;)
    {
        std::uint32_t kind = 0;
        std::string payload;
        // The step limit applies to each message: every Progress or Included message starts a new
        // wait.
        const EffectCompilerChannel::Status status = EffectCompilerChannel::Receive(m_Fd, kind, payload, stepLimitMs);
        if (status == EffectCompilerChannel::Status::TimedOut)
        {
            ::kill(m_Pid, SIGKILL);
            Ended();
            return failure("did not finish within " + Seconds(stepLimitMs));
        }
        if (status == EffectCompilerChannel::Status::Closed)
            return dead();
        ArchiveReader r(payload);
        if (kind == EffectCompilerChannel::Progress)
        {
            const std::string technique = r.Str(), pass = r.Str();
            const std::uint32_t stage = r.U32();
            const std::string entry = r.Str();
            step = std::string("while compiling the ") + StageName(stage) + " shader '" + entry + "' of pass '" + pass +
                   "' of technique '" + technique + "'";
            continue;
        }
        if (kind == EffectCompilerChannel::Included)
        {
            std::string path = r.Str(), hash = r.Str();
            if (!r.Ok())
                return dead();
            m_Included.emplace_back(std::move(path), std::move(hash));
            continue;
        }
        if (kind == EffectCompilerChannel::OutOfMemory)
        {
            ::kill(m_Pid, SIGKILL);
            Ended();
            return failure("ran out of memory (its limit is " + std::to_string(m_MemoryLimit >> 20) + " MB)");
        }
        if (kind != EffectCompilerChannel::Result)
            return dead();
        // A failed compile returns the compiler's messages and keeps the process for the next
        // request.
        const bool ok = r.Bool();
        errors += r.Str();
        const std::string archive = r.Str();
        if (!r.Ok())
            return dead();
        if (!ok)
            return false;
        if (!EffectArchive::Read(archive, out))
        {
            errors += name + ": error: the shader compiler's result could not be read\n";
            return false;
        }
        return true;
    }
}

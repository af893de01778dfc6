#include "platform/effects/EffectCompilerProcess.h"

#include "platform/effects/EffectArchive.h"
#include "platform/effects/EffectCompilerChannel.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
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
}

EffectCompilerProcess::EffectCompilerProcess(std::vector<std::string> command) : m_Command(std::move(command)) {}

EffectCompilerProcess::~EffectCompilerProcess() { Stop(); }

bool EffectCompilerProcess::Start(std::string& why)
{
    int pair[2];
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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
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
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(childEnd);
    if (rc != 0)
    {
        why = std::string("cannot start '") + argv[0] + "': " + std::strerror(rc);
        ::close(pair[0]);
        return false;
    }
    m_Pid = pid;
    m_Fd = pair[0];
    ++m_Starts;
    return true;
}

std::string EffectCompilerProcess::Ended()
{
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
                                    std::string& errors, int stepLimitMs)
{
    std::string why;
    if (m_Pid <= 0 && !Start(why))
    {
        errors += name + ": error: the shader compiler could not be started: " + why + "\n";
        return false;
    }
    ArchiveWriter request;
    request.Str(name);
    request.Str(source);
    std::string step = "while reading the effect";
    auto failure = [&](const std::string& what)
    {
        errors += name + ": error: the shader compiler " + what + " " + step + "; the effect is not loaded\n";
        return false;
    };
    if (!EffectCompilerChannel::Send(m_Fd, EffectCompilerChannel::Request, request.Bytes()))
        return failure(Ended());
    for (;;)
    {
        std::uint32_t kind = 0;
        std::string payload;
        const EffectCompilerChannel::Status status = EffectCompilerChannel::Receive(m_Fd, kind, payload, stepLimitMs);
        if (status == EffectCompilerChannel::Status::TimedOut)
        {
            ::kill(m_Pid, SIGKILL);
            Ended();
            char limit[32];
            std::snprintf(limit, sizeof(limit), "%g", stepLimitMs / 1000.0);
            return failure(std::string("did not finish within ") + limit + " s");
        }
        if (status == EffectCompilerChannel::Status::Closed)
        {
            // A garbled stream is as good as a dead process.
            ::kill(m_Pid, SIGKILL);
            return failure(Ended());
        }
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
        if (kind != EffectCompilerChannel::Result)
        {
            ::kill(m_Pid, SIGKILL);
            return failure(Ended());
        }
        const bool ok = r.Bool();
        errors += r.Str();
        const std::string archive = r.Str();
        if (!r.Ok())
        {
            ::kill(m_Pid, SIGKILL);
            return failure(Ended());
        }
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

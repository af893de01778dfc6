#pragma once
// A benchmark case in a child process of its own (and its own process
// group), so that a case that runs away in time or memory is killed without
// taking the benchmark along. The child writes a one-line report to the fd
// it is given and ends with _exit.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bench
{
struct ChildResult
{
    double Seconds = 0;
    std::string Report;            // what the child wrote
    const char* pKilled = nullptr; // why it was killed, or null
};

inline double ResidentMbOf(pid_t pid)
{
    FILE* pStatm = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r");
    long pages = 0, resident = 0;
    if (pStatm)
    {
        if (std::fscanf(pStatm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(pStatm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// maxResidentMb 0: no bound on memory.
inline ChildResult RunInChild(const std::function<void(int out)>& body, int deadlineSeconds, double maxResidentMb = 0)
{
    ChildResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        result.pKilled = "no pipe for the child";
        return result;
    }
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        setpgid(0, 0);
        close(pipeFds[0]);
        body(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    int status = 0;
    for (;;)
    {
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(deadlineSeconds))
            result.pKilled = "did not end before the deadline (killed)";
        else if (maxResidentMb > 0 && ResidentMbOf(pid) > maxResidentMb)
            result.pKilled = "passed its memory bound (killed)";
        if (result.pKilled)
        {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(20000);
    }
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char report[1024] = {};
    const ssize_t got = read(pipeFds[0], report, sizeof(report) - 1);
    close(pipeFds[0]);
    if (got > 0)
        result.Report.assign(report, static_cast<std::size_t>(got));
    return result;
}
}

/*
 * Runs a program as a forked child with a prepared environment and working folder, standard output
 * sent to /dev/null and standard error to a file. The parent polls waitpid every 20 ms, calling
 * watch between polls, until the child ends or the deadline passes, when it kills and reaps it.
 * The exit status or signal and the error file's contents fill the returned ChildRun. Everything
 * the child needs is built before the fork, so the child only opens files, changes folder,
 * duplicates descriptors and execs.
 */
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Built before the fork: between fork and exec the child only calls what is
// safe in a copy of a threaded process.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::optional<std::string>>& changes)
{
    // For example, changes {A: empty, B: "1"} drop A and any existing B, then append B=1. An entry
    // without '=' is matched by its whole text as the name.
    std::vector<std::string> entries;
    for (char** p = environ; *p; ++p)
    {
        const std::string entry = *p;
        const std::string name = entry.substr(0, entry.find('='));
        if (!changes.contains(name))
            entries.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value)
            entries.push_back(name + "=" + *value);
    return entries;
}
}

ChildRun RunChild(const std::string& program, const std::filesystem::path& folder,
                  const std::map<std::string, std::optional<std::string>>& environment, int timeoutSeconds,
                  const std::filesystem::path& errorsFile, const std::function<void(int pid)>& watch)
{
    ChildRun run;
    std::vector<std::string> entries = ChildEnvironment(environment);
    // envp points into entries, which stays alive in this frame until execve has copied it.
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program;
    // execve does not search PATH, so program must be a path to the file.
    char* argv[] = {path.data(), nullptr};
    const std::string workingFolder = folder.string();
    const std::string errorsPath = errorsFile.string();

    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0)
    {
        // Any failure in setting up the descriptors or folder ends the child with 127, the same
        // code as a failed execve.
        const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int none = open("/dev/null", O_WRONLY);
        if (errors < 0 || none < 0 || chdir(workingFolder.c_str()) != 0 || dup2(errors, 2) < 0 || dup2(none, 1) < 0)
            _exit(127);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;)
    {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // A waitpid error returns the default run: not exited, Status -1, no errors read.
        if (done < 0)
            return run;
        if (std::chrono::steady_clock::now() > deadline)
        {
            // The blocking waitpid reaps the killed child so it does not stay a zombie.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.TimedOut = true;
            break;
        }
        if (watch)
            watch(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A timed-out run keeps Exited false and Signal 0, even though SIGKILL ended it.
    if (!run.TimedOut && WIFEXITED(status))
    {
        run.Exited = true;
        run.Status = WEXITSTATUS(status);
    }
    if (!run.TimedOut && WIFSIGNALED(status))
        run.Signal = WTERMSIG(status);
    // The file is read even after a timeout, and a missing file gives empty Errors.
    std::ifstream in(errorsFile, std::ios::binary);
    run.Errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Runs a program of the build (the game itself) as a child process whose
// standard error is kept, for tests of what a user sees in a terminal.
struct ChildRun
{
    bool Exited = false; // ended by itself, with Status
    int Status = -1;
    int Signal = 0;        // the signal that ended it otherwise
    bool TimedOut = false; // killed at the deadline
    std::string Errors;    // everything written on standard error
};

// The child starts in folder with this process's environment, changed by
// environment (an empty optional removes the variable); its standard output
// goes nowhere and its standard error to errorsFile, which is read back.
// It is killed once timeoutSeconds have passed. While it runs, watch (when
// given) is called with its process id every 20 ms, to look at it or send it
// a signal.
ChildRun RunChild(const std::string& program, const std::filesystem::path& folder,
                  const std::map<std::string, std::optional<std::string>>& environment, int timeoutSeconds,
                  const std::filesystem::path& errorsFile, const std::function<void(int pid)>& watch = {});

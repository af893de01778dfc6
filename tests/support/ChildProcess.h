#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Runs a program of the build (the game itself) as a child process whose
// standard error is kept, for tests of what a user sees in a terminal.
struct ChildRun
{
    bool Exited = false; // ended by itself, with Status
    int Status = -1;
    bool TimedOut = false; // killed at the deadline
    std::string Errors;    // everything written on standard error
};

// The child starts in folder with this process's environment, changed by
// environment (an empty optional removes the variable); its standard output
// goes nowhere and its standard error to errorsFile, which is read back.
// It is killed once timeoutSeconds have passed.
ChildRun RunChild(const std::string& program, const std::filesystem::path& folder,
                  const std::map<std::string, std::optional<std::string>>& environment, int timeoutSeconds,
                  const std::filesystem::path& errorsFile);

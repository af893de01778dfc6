#pragma once
#include "platform/effects/CompiledEffect.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// The program's side of an effect compiler process: started on the first
// request, kept for the next ones, and started anew after it crashed or was
// stopped for taking too long or too much memory. Whatever the process
// does, Compile returns.
class EffectCompilerProcess
{
public:
    // command: the program and its arguments; it is given the socket as fd
    // 3 and "--serve 3" is appended. An empty command serves from a copy of
    // this process (fork), for a program without its helper. memoryLimit:
    // bytes the process may take for one request beyond what it holds
    // already; 0: no limit.
    explicit EffectCompilerProcess(std::vector<std::string> command, std::size_t memoryLimit = 0);
    ~EffectCompilerProcess();
    EffectCompilerProcess(const EffectCompilerProcess&) = delete;
    EffectCompilerProcess& operator=(const EffectCompilerProcess&) = delete;

    // False with the compiler's messages, or with a message naming the
    // file, technique, pass and stage being compiled when the process died,
    // went past stepLimitMs on one step or past its memory limit. A process
    // being started has startLimitMs to say it is ready: starting is slower
    // than a step on a loaded machine and must not pass for a broken helper.
    bool Compile(const std::string& source, const std::string& name, CompiledEffect& out, std::string& errors,
                 int stepLimitMs, int startLimitMs);
    // After a failed Compile: true when the process could not be started
    // or ended before it was ready, so that nothing was compiled.
    bool Unusable() const { return m_Unusable; }
    // The includes the last Compile read (also when it failed), with the
    // hash of their text ("" where no file was).
    const std::vector<std::pair<std::string, std::string>>& Included() const { return m_Included; }
    // Ends the process (it is started again when needed).
    void Stop();
    int Starts() const { return m_Starts; }
    bool IsCopy() const { return m_Command.empty(); }

private:
    bool Start(std::string& why, int readyLimitMs);
    bool Spawn(int childEnd, std::string& why);
    bool Fork(int childEnd, int parentEnd, std::string& why);
    void LimitMemory();
    std::string Ended(); // reaps the process: how it ended

    std::vector<std::string> m_Command;
    std::size_t m_MemoryLimit;
    pid_t m_Pid = -1;
    int m_Fd = -1;
    int m_Starts = 0;
    bool m_Unusable = false;
    std::vector<std::pair<std::string, std::string>> m_Included;
};

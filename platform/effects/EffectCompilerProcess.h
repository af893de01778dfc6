#pragma once
#include "platform/effects/CompiledEffect.h"

#include <string>
#include <sys/types.h>
#include <vector>

// The program's side of an effect compiler process: started on the first
// request, kept for the next ones, and started anew after it crashed or was
// stopped for taking too long. Whatever the process does, Compile returns.
class EffectCompilerProcess
{
public:
    // command: the program and its arguments; it is given the socket as fd
    // 3 and "--serve 3" is appended.
    explicit EffectCompilerProcess(std::vector<std::string> command);
    ~EffectCompilerProcess();
    EffectCompilerProcess(const EffectCompilerProcess&) = delete;
    EffectCompilerProcess& operator=(const EffectCompilerProcess&) = delete;

    // False with the compiler's messages, or with a message naming the
    // file, technique, pass and stage being compiled when the process died
    // or went past stepLimitMs on one shader.
    bool Compile(const std::string& source, const std::string& name, CompiledEffect& out, std::string& errors,
                 int stepLimitMs);
    // Ends the process (it is started again when needed).
    void Stop();
    int Starts() const { return m_Starts; }

private:
    bool Start(std::string& why);
    std::string Ended(); // reaps the process: how it ended

    std::vector<std::string> m_Command;
    pid_t m_Pid = -1;
    int m_Fd = -1;
    int m_Starts = 0;
};

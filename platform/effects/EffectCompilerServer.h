#pragma once

// The effect compiler process's loop: reads compile requests from the socket
// fd, answers each with progress messages and a result, and returns when the
// program closes its side. The shader compilers may crash in here: the
// program notices and goes on without this process.
class EffectCompilerServer
{
public:
    static int Serve(int fd);
};

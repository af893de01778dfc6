// The effect compiler process that the engine starts: it runs the shader
// compilers apart from the game, so that a crash or a hang in them costs one
// effect, not the program.
#include "platform/effects/EffectCompilerServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--serve") != 0)
    {
        std::fprintf(stderr, "usage: %s --serve FD\n(started by the engine to compile effect files)\n", argv[0]);
        return 2;
    }
    // A compiler that crashes leaves an error message behind, not a core file.
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    return EffectCompilerServer::Serve(std::atoi(argv[2]));
}

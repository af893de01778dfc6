#include "tests/player/OwnXServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
std::string StartServer()
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "no fork";
    if (pid == 0)
    {
        // Only calls that are safe after a fork in a threaded program.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::dup2(pipeEnds[1], 3);
        // -noreset: by default the server resets when its last client
        // leaves, and a test connecting just after the previous one closed
        // its connection is refused while it does.
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The server writes its display number once it takes connections.
    char number[16] = {};
    pollfd ready{pipeEnds[0], POLLIN, 0};
    ssize_t got = 0;
    if (::poll(&ready, 1, 60000) == 1)
        got = ::read(pipeEnds[0], number, sizeof number - 1);
    ::close(pipeEnds[0]);
    if (got <= 0 || number[0] < '0' || number[0] > '9')
        return "Xvfb did not start";
    std::string name = ":" + std::string(number, static_cast<std::size_t>(got));
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    ::setenv("DISPLAY", name.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    return {};
}
}

bool OwnXServer::Start(std::string& why)
{
    static const std::string failure = StartServer();
    why = failure;
    return failure.empty();
}

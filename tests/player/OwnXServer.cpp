#include "tests/player/OwnXServer.h"

#include <chrono>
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
    // The server writes its display number once it takes connections, and
    // the line's end in a write of its own: the pipe stays open until that
    // end has come (a server whose second write finds the pipe closed
    // gives up: "Cannot write display number").
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (number.find('\n') == std::string::npos)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) != 1)
            break;
        char part[16];
        const ssize_t got = ::read(pipeEnds[0], part, sizeof part);
        if (got <= 0 || number.size() > 32)
            break;
        number.append(part, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    if (number.find('\n') == std::string::npos || number[0] < '0' || number[0] > '9')
        return "Xvfb did not start";
    std::string name = ":" + number.substr(0, number.find('\n'));
    while (!name.empty() && name.back() == ' ')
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

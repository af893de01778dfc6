#include "platform/window/TerminationDeadline.h"

#include <SDL.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int Signals[] = {SIGTERM, SIGINT};
constexpr auto Poll = std::chrono::milliseconds(20);

volatile std::sig_atomic_t g_Signal = 0;
int g_Wake[2] = {-1, -1};
std::atomic<bool> g_Exiting{false};

// Only what is safe in a signal handler: the first signal wakes the thread
// that keeps the deadline, a second one ends the program as the default
// action would.
void OnSignal(int signal)
{
    if (g_Signal != 0)
    {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_Signal = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_Wake[1], &byte, 1);
    errno = saved;
}

// Ends the process by the signal with its default action, from this thread:
// the main thread may hold any lock (a draw, a write), so nothing here takes
// one.
[[noreturn]] void EndBy(int signal)
{
    char line[128];
    const int length =
        std::snprintf(line, sizeof(line), "[ERROR]   The program did not end in time after %s: it is ended now\n",
                      signal == SIGINT ? "SIGINT" : "SIGTERM");
    if (length > 0)
    {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    }
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal); // not reached: the default action ends the process
}

void KeepDeadline(std::chrono::milliseconds grace)
{
    char byte = 0;
    while (::read(g_Wake[0], &byte, 1) < 0 && errno == EINTR)
    {
    }
    const int signal = g_Signal;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // The frame loop quits on SDL_QUIT; before SDL's events are up (early in
    // start-up) there is no queue to ask through yet.
    bool asked = false;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (g_Exiting.load())
            return;
        if (!asked && SDL_WasInit(SDL_INIT_EVENTS) != 0)
        {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            asked = SDL_PushEvent(&quit) == 1;
        }
        std::this_thread::sleep_for(Poll);
    }
    if (!g_Exiting.load())
        EndBy(signal);
}
}

void TerminationDeadline::Install(std::chrono::milliseconds grace)
{
    if (g_Wake[0] >= 0 || ::pipe2(g_Wake, O_CLOEXEC) != 0)
        return;
    std::atexit([] { g_Exiting.store(true); });
    // The thread is made before the handlers, and takes no signal itself,
    // so that each is handled on a thread that can be interrupted.
    sigset_t all;
    sigset_t previous;
    sigemptyset(&all);
    for (const int signal : Signals)
        sigaddset(&all, signal);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::thread(KeepDeadline, grace).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : Signals)
        sigaction(signal, &action, nullptr);
}

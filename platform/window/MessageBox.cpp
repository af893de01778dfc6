#include "platform/window/MessageBox.h"

#include "platform/strings/WideString.h"

#include <SDL.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int TerminationSignals[] = {SIGTERM, SIGINT};

// The termination signal that came while a box was open. Once one came, no
// box opens any more: the user asked the game to end and should not have to
// close every box queued behind the open one first.
volatile std::sig_atomic_t g_Signal = 0;

void NoteSignal(int signal) { g_Signal = signal; }

std::mutex& BoxMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The processes forked by thread tid.
std::set<pid_t> ChildrenOf(pid_t tid)
{
    std::set<pid_t> children;
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/children");
    pid_t pid = 0;
    while (in >> pid)
        children.insert(pid);
    return children;
}

// While it lives, a termination signal ends the box this thread shows: SDL
// shows it in a process it forks from this thread and waits for, so that
// process is killed. The signal then goes on to the handler it would have
// reached (SDL's, which asks the game to quit, or the default one).
class TerminationWatch
{
public:
    TerminationWatch() : m_Thread(::gettid()), m_Before(ChildrenOf(m_Thread))
    {
        struct sigaction action = {};
        action.sa_handler = &NoteSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i)
            sigaction(TerminationSignals[i], &action, &m_Previous[i]);
        m_Watcher = std::thread([this] { Watch(); });
    }
    ~TerminationWatch()
    {
        {
            const std::lock_guard lock(m_Mutex);
            m_Done = true;
        }
        m_Wake.notify_one();
        m_Watcher.join();
        for (int i = 0; i < 2; ++i)
            sigaction(TerminationSignals[i], &m_Previous[i], nullptr);
        if (const int signal = g_Signal; signal != 0)
            std::raise(signal);
    }
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

private:
    void Watch()
    {
        std::unique_lock lock(m_Mutex);
        while (!m_Done)
        {
            // The signal may come before the box's process exists: looked
            // for until the box returns.
            m_Wake.wait_for(lock, std::chrono::milliseconds(20));
            if (g_Signal == 0)
                continue;
            // Killed outright: the copy holds this watch's handler too.
            for (const pid_t child : ChildrenOf(m_Thread))
                if (!m_Before.contains(child))
                    ::kill(child, SIGKILL);
        }
    }

    const pid_t m_Thread;
    const std::set<pid_t> m_Before;
    struct sigaction m_Previous[2] = {};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Done = false;
    std::thread m_Watcher;
};
}

void ShowMessageBox(const std::wstring& text, const std::wstring& caption)
{
    // One box at a time, from whichever thread logs.
    const std::lock_guard lock(BoxMutex());
    // Ending: the message is in the log already.
    if (g_Signal != 0)
        return;
    const TerminationWatch watch;
    // The text is shown as given: the logger decodes a message's bytes and
    // makes its control characters visible (VisibleText).
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ToUtf8(caption).c_str(), ToUtf8(text).c_str(), nullptr);
}

/*
 * Holds back what ALSA and OpenAL write to standard error while a device is opened, and lets it
 * through afterwards only if the open worked. Capture points OpenAL's log at an in-memory file
 * through ALSOFT_LOGFILE, and HoldAlsaLines installs a handler that collects ALSA's lines into a
 * string. Opened ends the hold and writes both only when a device opened, and Forward passes on
 * later OpenAL output. All of this shares one Log guarded by its mutex, and its holding flag
 * decides whether a line is kept or printed.
 */
#include "platform/audio/AudioLibraryLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// ALSA's error handler, as alsa/error.h declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler handler);

struct Log
{
    std::mutex mutex;
    bool captured = false;
    bool holding = false;
    bool alsaLoaded = false;
    std::string alsaLines;
    AlsaSetHandler setAlsaHandler = nullptr;
    int openAlFile = -1; // OpenAL's log, in memory
    // Bytes of the in-memory log already passed on; each read starts here, so no byte goes out
    // twice.
    off_t forwarded = 0;
};

Log& State()
{
    // Created on first use; the language makes that creation thread-safe, which matters because
    // ALSA may call in from the opening thread.
    static Log log;
    return log;
}

// ALSA's own line (what its default handler prints), kept while holding.
void KeepAlsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    char message[512];
    va_list arguments;
    va_start(arguments, fmt);
    // A longer message is cut to fit the 512-byte buffer rather than overflowing it.
    std::vsnprintf(message, sizeof message, fmt, arguments);
    va_end(arguments);
    char text[1024];
    // A negative err is made positive first, so -2 and 2 print the same reason.
    std::snprintf(text, sizeof text, "ALSA lib %s:%i:(%s) %s%s%s\n", file ? file : "", line, function ? function : "",
                  message, err ? ": " : "", err ? std::strerror(err < 0 ? -err : err) : "");
    Log& log = State();
    const std::lock_guard<std::mutex> lock(log.mutex);
    if (log.holding)
        log.alsaLines += text;
    else
        std::fputs(text, stderr);
}

void WriteOut(const std::string& text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stderr);
}

// What OpenAL wrote since the last call; empty without a log in memory.
std::string TakeOpenAlLines(Log& log)
{
    std::string text;
    if (log.openAlFile < 0)
        return text;
    char buffer[4096];
    for (;;)
    {
        // Reads at the kept offset, looping until nothing more comes, so a log longer than the
        // 4096-byte buffer still comes out whole.
        const ssize_t got = ::pread(log.openAlFile, buffer, sizeof buffer, log.forwarded);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        log.forwarded += got;
    }
    return text;
}
}

void AudioLibraryLog::Capture()
{
    Log& log = State();
    const std::lock_guard<std::mutex> lock(log.mutex);
    // Set on every call, so each open is held again; the memory file and the environment variable
    // are set up only once.
    log.holding = true;
    if (log.captured)
        return;
    log.captured = true;
    const char* pUserLog = std::getenv("ALSOFT_LOGFILE");
    // With the user's own log, openAlFile stays -1 and TakeOpenAlLines always returns nothing.
    if (pUserLog && *pUserLog)
        return;
    log.openAlFile = ::memfd_create("openal-log", MFD_CLOEXEC);
    if (log.openAlFile < 0)
        return;
    // OpenAL opens this path and so writes into the same memory file that is read back through
    // openAlFile.
    const std::string path = "/proc/self/fd/" + std::to_string(log.openAlFile);
    ::setenv("ALSOFT_LOGFILE", path.c_str(), 1);
}

void AudioLibraryLog::HoldAlsaLines()
{
    Log& log = State();
    const std::lock_guard<std::mutex> lock(log.mutex);
    // Without an earlier Capture nothing is held, and ALSA keeps its own handler.
    if (!log.holding)
        return;
    // The library OpenAL loads for ALSA, loaded first here and kept: its
    // messages come to this handler instead of standard error.
    if (!log.alsaLoaded)
    {
        // Tried once; if loading or lookup fails, setAlsaHandler stays null and ALSA prints as it
        // normally would.
        log.alsaLoaded = true;
        if (void* pAlsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL))
            log.setAlsaHandler = reinterpret_cast<AlsaSetHandler>(::dlsym(pAlsa, "snd_lib_error_set_handler"));
    }
    if (log.setAlsaHandler)
        log.setAlsaHandler(&KeepAlsaLine);
}

void AudioLibraryLog::Opened(bool deviceOpened)
{
    Log& log = State();
    std::string kept;
    {
        const std::lock_guard<std::mutex> lock(log.mutex);
        if (!log.holding)
            return;
        log.holding = false;
        kept = std::move(log.alsaLines);
        kept += TakeOpenAlLines(log);
        if (log.setAlsaHandler)
            log.setAlsaHandler(nullptr); // ALSA's default: standard error
    }
    // When no device opened, the text is dropped, and because the OpenAL bytes were already
    // counted as forwarded, Forward will not send them later.
    if (deviceOpened)
        WriteOut(kept);
}

void AudioLibraryLog::Forward()
{
    Log& log = State();
    std::string text;
    {
        const std::lock_guard<std::mutex> lock(log.mutex);
        // While an open is being held back, the text stays for Opened to keep or drop.
        if (log.holding)
            return;
        text = TakeOpenAlLines(log);
    }
    WriteOut(text);
}

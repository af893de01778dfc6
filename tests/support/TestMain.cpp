#include "engine/core/Logger.h"
#include "engine/core/StdErrSink.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <thread>

namespace
{
void RecordBox(const std::wstring& text, const std::wstring&) { testsupport::RecordedBoxes().push_back(text); }

// Mesa unloads its drivers when the last context goes; allocations they keep
// for the process would then be reported from an unmapped address that no
// suppression can name. Loading them once more, never to be unloaded, keeps
// their names on the leak stacks.
void PinGraphicsDrivers()
{
    const char* libraries[] = {"libGLX_mesa.so.0",
                               "libEGL_mesa.so.0",
                               "swrast_dri.so",
                               "kms_swrast_dri.so",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
    for (const char* library : libraries)
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
}

// The virtual display is shared by every test program and keeps the pointer
// where the last one warped it. With no window manager, a window mapped under
// the pointer takes the keyboard focus, and the focus messages would arrive
// in the middle of a test at a time that depends on the machine. The corner
// of the display lies outside every centred test window.
void ParkPointer()
{
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0)
        SDL_WarpMouseGlobal(bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}

// Compiled effects are cached under XDG_CACHE_HOME: each test program gets
// a cache folder of its own, never the user's, removed when it ends (also
// through exit()). A death test's child, started anew from the test
// program, keeps its parent's folder: it may end without any cleanup.
namespace
{
std::string g_CacheFolder;

void RemoveCacheFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_CacheFolder, ignored);
}

void UseOwnCacheFolder()
{
    const char* inherited = std::getenv("XDG_CACHE_HOME");
    if (inherited && std::string(inherited).find("/tarnwick-test-cache-") != std::string::npos)
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarnwick-test-cache-XXXXXX";
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        std::exit(1);
    }
    setenv("XDG_CACHE_HOME", pattern.c_str(), 1);
    g_CacheFolder = pattern;
    std::atexit(RemoveCacheFolder);
}
}

// The leak checker stops every thread of the process at exit to scan their
// stacks; a thread still tearing itself down at that moment can crash its
// tracer. Threads that are ending (audio, the GL driver's) are given a short,
// bounded time to be gone before main returns. Only a build with the leak
// checker waits: the driver's rasteriser threads live until the process
// ends, so elsewhere every program would wait the whole time for nothing.
namespace
{
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheckAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakCheckAtExit = true;
#else
constexpr bool kLeakCheckAtExit = false;
#endif
#else
constexpr bool kLeakCheckAtExit = false;
#endif

std::size_t CountThreads()
{
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

void WaitForOtherThreadsToEnd()
{
    if (!kLeakCheckAtExit)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (CountThreads() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// CTest asks every program for its cases each time it starts: a listing
// needs no display, driver or cache folder.
bool OnlyListsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--gtest_list_tests")
            return true;
    return false;
}
}

int main(int argc, char** argv)
{
    if (OnlyListsTests(argc, argv))
    {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    UseOwnCacheFolder();
    // The driver's shader cache would live in the program's own, always empty
    // cache folder: it saves nothing, and costs a thread that outlives main.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    PinGraphicsDrivers();
    ParkPointer();
    // Software GL, silent audio: the same on every machine, no device needed.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&RecordBox);
    if (std::getenv("TARNWICK_TEST_LOG"))
        Logger::SetSink(0, new StdErrSink);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Logger::Release();
    WaitForOtherThreadsToEnd();
    return result;
}

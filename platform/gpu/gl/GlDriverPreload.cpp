#include "platform/gpu/gl/GlDriverPreload.h"

#include "platform/gpu/gl/GlBackEnd.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// About what the sample level's device, targets and textures take before
// its first frame, in blocks under the allocator's mapping threshold (see
// GlBackEnd::KeepFrameMemory) so they come from the heap and go back to it.
constexpr std::size_t WarmBlockSize = 8u << 20;
constexpr int WarmBlocks = 6;

struct Preload
{
    std::mutex Mutex;
    std::thread Loader;
    std::thread Toucher;
    std::vector<char*> Blocks;
    std::atomic<bool> StopTouching{false};
    bool Started = false;

    void JoinAll()
    {
        if (Loader.joinable())
            Loader.join();
        StopTouching = true;
        if (Toucher.joinable())
            Toucher.join();
        // Last allocated first: the blocks merge into one free chunk.
        for (auto it = Blocks.rbegin(); it != Blocks.rend(); ++it)
            std::free(*it);
        Blocks.clear();
    }
    // A program that never made a device still ends cleanly.
    ~Preload() { JoinAll(); }
};

Preload& ThePreload()
{
    static Preload preload;
    return preload;
}

// Mesa looks in LIBGL_DRIVERS_PATH first, else in "dri" beside its GLX
// library. Hardware drivers of the same build are links to one file, so the
// software rasteriser's name loads what any of them would.
std::string DriverPath(void* pGlxMesa)
{
    if (const char* pPaths = std::getenv("LIBGL_DRIVERS_PATH"); pPaths && *pPaths)
    {
        const std::string paths = pPaths;
        return paths.substr(0, paths.find(':')) + "/swrast_dri.so";
    }
    char origin[PATH_MAX] = {};
    if (!pGlxMesa || dlinfo(pGlxMesa, RTLD_DI_ORIGIN, origin) != 0)
        return {};
    return std::string(origin) + "/dri/swrast_dri.so";
}

// Handles are kept for the process: closing them would unload what the real
// loads are about to use. Bound now (RTLD_NOW), so the real loads, which bind
// everything at once too, find nothing left to do.
void LoadLibraries()
{
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    void* pGlxMesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (const std::string driver = DriverPath(pGlxMesa); !driver.empty())
        dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void TouchPages(Preload& preload)
{
    // Only a core that would idle does this work: on two cores the main
    // thread and the driver's load come first, and what is left untouched
    // is faulted in where it is used, as without the warming.
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const std::size_t step = pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096u;
    for (char* pBlock : preload.Blocks)
        for (std::size_t offset = 0; offset < WarmBlockSize; offset += step)
        {
            if (preload.StopTouching.load(std::memory_order_relaxed))
                return;
            pBlock[offset] = 0;
        }
}
}

void GlDriverPreload::Start()
{
    Preload& preload = ThePreload();
    const std::lock_guard lock(preload.Mutex);
    if (preload.Started)
        return;
    preload.Started = true;
    try
    {
        preload.Loader = std::thread(&LoadLibraries);
        // The blocks come from this thread's (the main) heap, which the
        // device allocates from later.
        GlBackEnd::KeepFrameMemory();
        for (int i = 0; i < WarmBlocks; ++i)
            if (auto* pBlock = static_cast<char*>(std::malloc(WarmBlockSize)))
                preload.Blocks.push_back(pBlock);
        preload.Toucher = std::thread(&TouchPages, std::ref(preload));
    }
    catch (const std::exception&)
    {
        // No thread or memory to spare: the work happens where it always did.
    }
}

void GlDriverPreload::Wait()
{
    Preload& preload = ThePreload();
    const std::lock_guard lock(preload.Mutex);
    preload.JoinAll();
}

#include "platform/gpu/gl/GlDriverPreload.h"

#include "platform/gpu/gl/GlBackEnd.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/mman.h>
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

std::uintptr_t PageSize()
{
    const long pageSize = sysconf(_SC_PAGESIZE);
    return static_cast<std::uintptr_t>(pageSize > 0 ? pageSize : 4096);
}

// The whole pages inside a block, as offsets from its start: the partial
// first and last pages hold the allocator's headers of this block and the
// next one.
struct Interior
{
    std::size_t Begin = 0;
    std::size_t End = 0;
};

Interior InteriorOf(const char* pBlock)
{
    const std::uintptr_t page = PageSize();
    const auto begin = reinterpret_cast<std::uintptr_t>(pBlock);
    return {((begin + page - 1) & ~(page - 1)) - begin, ((begin + WarmBlockSize) & ~(page - 1)) - begin};
}

// A process that forks (the session bus library forks to start its daemon
// while the display opens) shares every private page with the child, and
// each first write after that is a fault again, warm or not. A warm block's
// pages are not the child's business: it gets zeros there instead, and the
// parent's pages stay its own. Taken back before the blocks are freed, so a
// later child sees the heap it inherits.
void AdviseFork(char* pBlock, int advice)
{
    const Interior interior = InteriorOf(pBlock);
    if (interior.End > interior.Begin)
        madvise(pBlock + interior.Begin, interior.End - interior.Begin, advice);
}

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
        {
            AdviseFork(*it, MADV_KEEPONFORK);
            std::free(*it);
        }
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

// Faults the rest of a block in page by page, each write one fault.
void TouchPages(Preload& preload, char* pBlock, std::size_t from)
{
    const std::size_t step = PageSize();
    for (std::size_t offset = from; offset < WarmBlockSize; offset += step)
    {
        if (preload.StopTouching.load(std::memory_order_relaxed))
            return;
        pBlock[offset] = 0;
    }
}

void WarmPages(Preload& preload)
{
    // Under a hypervisor each page fault is an exception that costs several
    // microseconds: faulting 48 MB in page by page took most of 200 ms of
    // CPU. The kernel fills a range in one call (MADV_POPULATE_WRITE) for
    // about a tenth of that, so the warming is done long before the device
    // is made, even on two busy cores. Only a kernel without it touches
    // pages, and then only on a core that would idle.
    const std::size_t chunk = 2u << 20;
    bool populate = true;
    for (char* pBlock : preload.Blocks)
    {
        const Interior interior = InteriorOf(pBlock);
        std::size_t offset = interior.Begin;
        while (populate && offset < interior.End)
        {
            if (preload.StopTouching.load(std::memory_order_relaxed))
                return;
            const std::size_t length = std::min(chunk, interior.End - offset);
            populate = madvise(pBlock + offset, length, MADV_POPULATE_WRITE) == 0;
            offset += populate ? length : 0;
        }
        if (!populate)
        {
            const sched_param idle{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
        }
        TouchPages(preload, pBlock, offset);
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
            {
                AdviseFork(pBlock, MADV_WIPEONFORK);
                preload.Blocks.push_back(pBlock);
            }
        preload.Toucher = std::thread(&WarmPages, std::ref(preload));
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

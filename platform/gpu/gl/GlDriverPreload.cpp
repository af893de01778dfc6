#include "platform/gpu/gl/GlDriverPreload.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace
{
// Joined at exit too, so a program that never made a device ends cleanly.
struct Loader
{
    std::mutex Mutex;
    std::thread Thread;
    bool Started = false;
    ~Loader()
    {
        if (Thread.joinable())
            Thread.join();
    }
};

Loader& TheLoader()
{
    static Loader loader;
    return loader;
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
void LoadAll()
{
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    void* pGlxMesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (const std::string driver = DriverPath(pGlxMesa); !driver.empty())
        dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL);
}
}

void GlDriverPreload::Start()
{
    Loader& loader = TheLoader();
    const std::lock_guard lock(loader.Mutex);
    if (loader.Started)
        return;
    loader.Started = true;
    try
    {
        loader.Thread = std::thread(&LoadAll);
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the real loads run as before.
    }
}

void GlDriverPreload::Wait()
{
    Loader& loader = TheLoader();
    const std::lock_guard lock(loader.Mutex);
    if (loader.Thread.joinable())
        loader.Thread.join();
}

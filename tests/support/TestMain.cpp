#include "engine/app/Logger.h"
#include "engine/app/StdErrSink.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace
{
void RecordBox(const std::wstring& text, const std::wstring&) { testsupport::RecordedBoxes().push_back(text); }


// Mesa unloads its drivers when the last context goes; allocations they keep
// for the process would then be reported from an unmapped address that no
// suppression can name. Loading them once more, never to be unloaded, keeps
// their names on the leak stacks.
void PinGraphicsDrivers()
{
    const char* libraries[] = {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "swrast_dri.so", "kms_swrast_dri.so",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
    for (const char* library : libraries)
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
}
}

int main(int argc, char** argv)
{
    PinGraphicsDrivers();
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
    return result;
}

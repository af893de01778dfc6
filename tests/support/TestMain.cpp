#include "engine/app/Logger.h"
#include "engine/app/StdErrSink.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
void RecordBox(const std::wstring& text, const std::wstring&) { testsupport::RecordedBoxes().push_back(text); }
}

int main(int argc, char** argv)
{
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

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The game itself, started as a user would from a terminal, where start-up
// cannot succeed: each case must end by itself, with a failing status and an
// ERROR on standard error that names the step, after the platform's reason.
// No display is reachable in any case, so no error box can wait for a click.
TEST(TarnwickStartup, FailuresEndWithAMessageAndAFailingStatus)
{
    const std::optional<std::string> removed;
    const struct
    {
        const char* pWhat;
        std::map<std::string, std::optional<std::string>> environment;
        const char* pStep;
        const char* pReason;
    } cases[] = {
        {"no display", {{"SDL_VIDEODRIVER", removed}}, "TarnwickGame::InitializeWindow", "No display could be opened"},
        {"no window",
         {{"SDL_VIDEODRIVER", "dummy"}},
         "TarnwickGame::InitializeWindow",
         "The window could not be created"},
        {"no OpenGL 4.5 context",
         {{"SDL_VIDEODRIVER", "offscreen"}, {"MESA_GL_VERSION_OVERRIDE", "4.0"}},
         "TarnwickGame::InitializeDirectX",
         "OpenGL 4.5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        TempFolder folder;
        auto environment = c.environment;
        environment.emplace("DISPLAY", removed);
        environment.emplace("WAYLAND_DISPLAY", removed);
        // Mesa's EGL keeps 1,608 bytes it allocated for a context it refused
        // (a plain SDL program asking for the same context leaks the same)
        // and unloads itself at exit, so no suppression can name the leak:
        // the sanitizer build's leak check is left out of that one case.
        if (const char* pOptions = std::getenv("ASAN_OPTIONS");
            pOptions && c.environment.contains("MESA_GL_VERSION_OVERRIDE"))
            environment["ASAN_OPTIONS"] = std::string(pOptions) + ":detect_leaks=0";
        const ChildRun run = RunChild(TARNWICK_BINARY, folder.Path(), environment, 120, folder.Path() / "stderr.txt");
        ASSERT_TRUE(run.Exited) << (run.TimedOut ? "still running at the deadline" : "did not exit") << "\n"
                                << run.Errors;
        EXPECT_NE(run.Status, 0) << run.Errors;
        EXPECT_NE(run.Errors.find(std::string("[ERROR]   >ORIGIN:\n") + c.pStep), std::string::npos) << run.Errors;
        EXPECT_NE(run.Errors.find(c.pReason), std::string::npos) << run.Errors;
    }
}

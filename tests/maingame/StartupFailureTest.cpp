#include "tests/maingame/ErrorBoxLookout.h"
#include "tests/player/OwnXServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
const char* const StartLevel = "Resources/Scenes/Startup.json";

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool WriteLevel(const TempFolder& folder)
{
    return folder.Write(StartLevel, R"({"Materials": {}, "GameObjects": {}})");
}

// Lays out a start level holding text.
std::function<bool(const TempFolder&)> LevelHolding(std::string text)
{
    return [text](const TempFolder& folder) { return folder.Write(StartLevel, text); };
}
}

// The game itself, started as a user would from a terminal, where start-up
// cannot succeed: each case must end by itself, with a failing status and an
// ERROR on standard error that names the step, after the platform's reason,
// or the level it cannot read and the folder it looked in. No display is
// reachable in any case, so no error box can wait for a click.
TEST(TarnwickStartup, FailuresEndWithAMessageAndAFailingStatus)
{
    const std::optional<std::string> removed;
    const std::string noLevel =
        std::string("[ERROR]   MainGame> The level to start with, ") + StartLevel + ", cannot be read (";
    const struct
    {
        const char* pWhat;
        std::map<std::string, std::optional<std::string>> environment;
        // Lays out the working folder; false when it could not.
        std::function<bool(const TempFolder&)> prepare;
        // Each is on standard error (FOLDER: the working folder), the first
        // once.
        std::vector<std::string> expected;
        const char* pAbsent = nullptr; // not on standard error
    } cases[] = {
        {"no display",
         {{"SDL_VIDEODRIVER", removed}},
         &WriteLevel,
         {"[ERROR]   >ORIGIN:\nTarnwickGame::InitializeWindow", "No display could be opened"}},
        {"no window",
         {{"SDL_VIDEODRIVER", "dummy"}},
         &WriteLevel,
         {"[ERROR]   >ORIGIN:\nTarnwickGame::InitializeWindow", "The window could not be created"}},
        {"no OpenGL 4.5 context",
         {{"SDL_VIDEODRIVER", "offscreen"}, {"MESA_GL_VERSION_OVERRIDE", "4.0"}},
         &WriteLevel,
         {"[ERROR]   >ORIGIN:\nTarnwickGame::InitializeDirectX", "OpenGL 4.5"}},
        {"no Resources folder",
         {},
         [](const TempFolder&) { return true; },
         {noLevel + "not found) from the working folder FOLDER, which holds no Resources folder: start the game "
                    "from the folder that holds it"}},
        {"no start-up level",
         {},
         [](const TempFolder& folder)
         { return std::filesystem::create_directories(folder.Path() / "Resources/Scenes"); },
         {noLevel + "not found) from the working folder FOLDER\n"},
         "holds no Resources folder"},
        {"the start-up level a folder",
         {},
         [](const TempFolder& folder) { return std::filesystem::create_directories(folder.Path() / StartLevel); },
         {noLevel + "not a regular file (a folder)) from the working folder FOLDER\n"}},
        {"the start-up level a FIFO",
         {},
         [](const TempFolder& folder)
         {
             return std::filesystem::create_directories(folder.Path() / "Resources/Scenes") &&
                    ::mkfifo((folder.Path() / StartLevel).c_str(), 0600) == 0;
         },
         {noLevel + "not a regular file (a FIFO)) from the working folder FOLDER\n"}},
        {"the start-up level a link to /dev/zero",
         {},
         [](const TempFolder& folder)
         {
             std::error_code error;
             std::filesystem::create_directories(folder.Path() / "Resources/Scenes", error);
             std::filesystem::create_symlink("/dev/zero", folder.Path() / StartLevel, error);
             return !error;
         },
         {noLevel + "not a regular file (a character device)) from the working folder FOLDER\n"}},
        // A level that holds none shows nothing but an empty window as well.
        {"the start-up level empty", {}, LevelHolding(""), {noLevel + "empty) from the working folder FOLDER\n"}},
        {"the start-up level white space",
         {},
         LevelHolding(" \n\t\r\n "),
         {noLevel + "only white space) from the working folder FOLDER\n"}},
        {"the start-up level cut short",
         {},
         LevelHolding(R"({"Materials": {}, "GameObj)"),
         {noLevel + "does not parse: Missing a closing quotation mark in string. (at byte 26)) from the working "
                    "folder FOLDER\n"}},
        {"the start-up level no object",
         {},
         LevelHolding("[1, 2]"),
         {noLevel + "holds no JSON object) from the working folder FOLDER\n"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        TempFolder folder;
        ASSERT_TRUE(c.prepare(folder));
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
        // The game names the folder as the system gives it (links resolved).
        const std::string where = std::filesystem::canonical(folder.Path()).string();
        for (std::size_t i = 0; i < c.expected.size(); ++i)
        {
            std::string expected = c.expected[i];
            if (const std::size_t at = expected.find("FOLDER"); at != std::string::npos)
                expected.replace(at, 6, where);
            const std::size_t count = Occurrences(run.Errors, expected);
            EXPECT_TRUE(i == 0 ? count == 1 : count >= 1) << count << " times: " << expected << "\n" << run.Errors;
        }
        EXPECT_TRUE(!c.pAbsent || run.Errors.find(c.pAbsent) == std::string::npos) << run.Errors;
    }
}

// A user who ends the game (SIGTERM, or Ctrl+C in its terminal) while an
// error box waits for a click: the box goes, the boxes queued behind it never
// open, and the game ends by itself. Its level lacks both members, which
// makes one box after the other. On an X server of the test's own, so that no other
// program's window is taken for the box.
TEST(TarnwickStartup, ATerminationSignalEndsTheGameWhileAnErrorBoxIsOpen)
{
    std::string why;
    ASSERT_TRUE(OwnXServer::Start(why)) << why;
    const ErrorBoxLookout lookout;
    ASSERT_TRUE(lookout.IsConnected());
    for (const int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempFolder folder;
        ASSERT_TRUE(folder.Write(StartLevel, "{}"));
        bool sent = false;
        bool closed = false;   // no box seen after the signal was sent
        bool reopened = false; // a box seen again after that
        const auto watch = [&](int pid)
        {
            const bool box = lookout.IsBoxShown();
            if (!sent && box)
            {
                sent = ::kill(pid, signal) == 0;
                return;
            }
            if (sent && !box)
                closed = true;
            reopened = reopened || (closed && box);
        };
        const ChildRun run = RunChild(TARNWICK_BINARY, folder.Path(), {{"WAYLAND_DISPLAY", std::nullopt}}, 120,
                                      folder.Path() / "stderr.txt", watch);
        EXPECT_TRUE(sent) << "no error box was seen\n" << run.Errors;
        // Asked to quit (SDL's handler), or ended by the signal itself.
        ASSERT_TRUE(run.Exited || run.Signal == signal)
            << (run.TimedOut ? "still running at the deadline" : "ended otherwise") << "\n"
            << run.Errors;
        EXPECT_FALSE(reopened) << "a box opened after the signal";
        EXPECT_NE(run.Errors.find("[ERROR]"), std::string::npos) << run.Errors;
    }
}

// An ERROR whose message is 100,000 characters long (a sprite naming a path
// that long) still shows its box: a box that held it all would be larger
// than the X server makes, and none would show. The test ends the game by a
// signal once the box is there.
TEST(TarnwickStartup, AnErrorBoxShowsAVeryLongMessage)
{
    std::string why;
    ASSERT_TRUE(OwnXServer::Start(why)) << why;
    const ErrorBoxLookout lookout;
    ASSERT_TRUE(lookout.IsConnected());
    TempFolder folder;
    const std::string path = "Resources/Textures/" + std::string(100000, 'x') + ".png";
    ASSERT_TRUE(folder.Write(StartLevel, R"({"Materials": {}, "GameObjects": {"s": {"name": "S",
        "Sprite": {"id": 2, "SpriteAsset": ")" +
                                             path + R"("}}}})"));
    bool shown = false;
    const auto watch = [&](int pid)
    {
        if (!shown && lookout.IsBoxShown())
            shown = ::kill(pid, SIGTERM) == 0;
    };
    const ChildRun run = RunChild(TARNWICK_BINARY, folder.Path(), {{"WAYLAND_DISPLAY", std::nullopt}}, 120,
                                  folder.Path() / "stderr.txt", watch);
    EXPECT_TRUE(shown) << "no error box was seen\n" << run.Errors.substr(0, 2000);
    EXPECT_FALSE(run.TimedOut);
    // The log has the whole message.
    EXPECT_NE(run.Errors.find(path), std::string::npos);
}

// Start-up: from exec to the end of the first frame of the sample level
// (its first Present), the game run as a fresh process each time, against a
// bare SDL window with a GL context that clears and presents once (the
// floor of any GL program here). The game's child reports when main began
// and when its first frame's update began, so the time splits into process
// start (exec to main), start-up (window, device, effects, content, the
// level's load) and the first frame. The game runs warm (its user cache
// folder, XDG_CACHE_HOME, filled by an earlier run: compiled effects and the
// driver's shader cache) and cold (an empty cache folder of its own each
// run). Goal: the warm first frame within the bare window's time plus 60 ms,
// round by round (the two run in turns).
//
//   build/tests/bench/bench_startup [--rounds N] [--warm-only]
// (run from the repository root, under a display or offscreen)
#include "bench/BenchLevel.h"
#include "bench/BenchSides.h"
#include "engine/core/Logger.h"
#include "engine/scene/BaseComponent.h"
#include "game/scene/SceneDocument.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
double Monotonic() { return bench::Clock(CLOCK_MONOTONIC); }

double g_MainAt = 0;

// In the sample level: the first update marks the end of start-up, the
// second one the end of the first frame (its Present came just before).
class StartupProbe final : public BaseComponent
{
public:
    void Update(const SceneContext&) override
    {
        if (++m_Updates == 1)
        {
            m_FirstUpdateAt = Monotonic();
            return;
        }
        if (m_Updates > 2)
            return; // the frame after the quit request
        std::printf("main %.9f update %.9f frame %.9f\n", g_MainAt, m_FirstUpdateAt, Monotonic());
        std::fflush(stdout);
        PostQuitMessage(0);
    }

private:
    int m_Updates = 0;
    double m_FirstUpdateAt = 0;
};

class StartupProbeEditor final : public EditorBase<StartupProbe>
{
public:
    StartupProbeEditor(const std::string& name, StartupProbe* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};

void IgnoreBox(const std::wstring&, const std::wstring&) {}

int RunGame(const std::string& level)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    TypeRegistration::Component<StartupProbe, StartupProbeEditor>("StartupProbe");
    auto* pGame = new MainGame(level);
    pGame->Run(nullptr);
    delete pGame;
    return 0;
}

int RunBareWindow()
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* pWindow =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_OPENGL);
    SDL_GLContext context = pWindow ? SDL_GL_CreateContext(pWindow) : nullptr;
    if (!context)
        return 1;
    const double update = Monotonic();
    glClearColor(0.392157f, 0.584314f, 0.929412f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(pWindow);
    glFinish();
    std::printf("main %.9f update %.9f frame %.9f\n", g_MainAt, update, Monotonic());
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(pWindow);
    SDL_Quit();
    return 0;
}

struct Marks
{
    double Exec = 0, Main = 0, Update = 0, Frame = 0;
    bool Valid = false;
};

// Runs this program again as the given child, from exec to its report,
// with the given user cache folder.
Marks RunChild(const char* self, const std::vector<std::string>& args, const std::string& cacheFolder)
{
    setenv("XDG_CACHE_HOME", cacheFolder.c_str(), 1);
    int out[2];
    Marks marks;
    if (pipe(out) != 0)
        return marks;
    marks.Exec = Monotonic();
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t at = text.find("main ");
    if (at != std::string::npos)
        marks.Valid = std::sscanf(text.c_str() + at, "main %lf update %lf frame %lf", &marks.Main, &marks.Update,
                                  &marks.Frame) == 3;
    return marks;
}

void Report(const char* name, const std::vector<Marks>& runs)
{
    std::vector<double> start, setup, frame, total;
    for (const Marks& m : runs)
    {
        start.push_back(m.Main - m.Exec);
        setup.push_back(m.Update - m.Main);
        frame.push_back(m.Frame - m.Update);
        total.push_back(m.Frame - m.Exec);
    }
    std::printf(
        "  %-22s exec->main min %7.1f med %7.1f | start-up min %7.1f med %7.1f | first frame min %7.1f med %7.1f"
        " | exec->first frame min %7.1f med %7.1f max %7.1f ms\n",
        name, bench::Min(start) * 1e3, bench::Median(start) * 1e3, bench::Min(setup) * 1e3, bench::Median(setup) * 1e3,
        bench::Min(frame) * 1e3, bench::Median(frame) * 1e3, bench::Min(total) * 1e3, bench::Median(total) * 1e3,
        (total.empty() ? 0 : *std::max_element(total.begin(), total.end())) * 1e3);
}
}

int main(int argc, char** argv)
{
    g_MainAt = Monotonic();
    if (argc >= 3 && std::strcmp(argv[1], "--game") == 0)
        return RunGame(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0)
        return RunBareWindow();

    const int rounds = bench::Rounds(argc, argv, 7);
    bool warmOnly = false;
    for (int i = 1; i < argc; ++i)
        warmOnly = warmOnly || std::strcmp(argv[i], "--warm-only") == 0;
    bench::TempFolder folder;
    // The shipped level with one object more: the probe.
    const std::string level = folder.Path() + "/startup.json";
    {
        std::string text = SceneDocument::ReadFile("Resources/Scenes/Startup.json");
        const std::string objects = "\"GameObjects\": {";
        const std::size_t at = text.find(objects);
        if (at == std::string::npos)
        {
            std::printf("Resources/Scenes/Startup.json not found (run from the repository root)\n");
            return 1;
        }
        text.insert(at + objects.size(), R"("startupProbe": {"name": "StartupProbe", "StartupProbe": {}},)");
        bench::WriteFile(level, text);
    }
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);

    // Warm: a cache folder filled by one run (not counted) before the rounds.
    const std::string warmCache = folder.Path() + "/cache-warm";
    if (mkdir(warmCache.c_str(), 0700) != 0 || !RunChild(argv[0], {"--game", level}, warmCache).Valid)
    {
        std::printf("the game did not report (run from the repository root)\n");
        return 1;
    }
    std::vector<Marks> warm, cold, bare;
    for (int round = 0; round < rounds; ++round)
    {
        const std::string coldCache = folder.Path() + "/cache-cold-" + std::to_string(round);
        if (mkdir(coldCache.c_str(), 0700) != 0)
        {
            std::printf("cannot make %s\n", coldCache.c_str());
            return 1;
        }
        // Sides take turns; the order turns round every round.
        for (int k = 0; k < 3; ++k)
        {
            const int side = round % 2 == 0 ? k : 2 - k;
            if (side == 1 && warmOnly)
                continue;
            const Marks marks = side == 0   ? RunChild(argv[0], {"--game", level}, warmCache)
                                : side == 1 ? RunChild(argv[0], {"--game", level}, coldCache)
                                            : RunChild(argv[0], {"--bare"}, warmCache);
            if (!marks.Valid)
            {
                std::printf("a %s run did not report\n", side == 2 ? "bare window" : "game");
                continue;
            }
            (side == 0 ? warm : side == 1 ? cold : bare).push_back(marks);
        }
    }
    std::printf("\n== start-up to the first frame of the sample level (%d rounds)\n", rounds);
    Report("game, warm cache", warm);
    if (!warmOnly)
        Report("game, cold cache", cold);
    Report("bare GL window", bare);
    // Beside the bare window: what the machine's load adds to any GL program
    // here is taken out of the difference.
    const auto totals = [](const std::vector<Marks>& runs)
    {
        std::vector<double> out;
        for (const Marks& m : runs)
            out.push_back(m.Frame - m.Exec);
        return out;
    };
    const std::vector<double> bareTotals = totals(bare);
    const auto total = [&](const char* name, const std::vector<Marks>& runs)
    {
        const std::vector<double> t = totals(runs);
        std::printf("  %s exec->first frame: min %.1f ms, median %.1f ms; beyond the bare window: min %.1f ms, "
                    "median %.1f ms\n",
                    name, bench::Min(t) * 1e3, bench::Median(t) * 1e3, (bench::Min(t) - bench::Min(bareTotals)) * 1e3,
                    (bench::Median(t) - bench::Median(bareTotals)) * 1e3);
    };
    total("game, warm cache:", warm);
    if (!warmOnly)
        total("game, cold cache:", cold);
    // Per round, the warm game against the bare window of the same round.
    std::vector<double> beyond;
    for (std::size_t i = 0; i < warm.size() && i < bare.size(); ++i)
        beyond.push_back((warm[i].Frame - warm[i].Exec) - (bare[i].Frame - bare[i].Exec));
    std::printf("  warm game beyond the bare window, round by round: min %.1f ms, median %.1f ms, max %.1f ms "
                "(goal: within 60 ms)\n",
                bench::Min(beyond) * 1e3, bench::Median(beyond) * 1e3,
                (beyond.empty() ? 0 : *std::max_element(beyond.begin(), beyond.end())) * 1e3);
    return 0;
}

// The editor against the game on the same levels, in one run of this
// program: a run of the real game and a run of the real editor (window,
// renderer, panels) take turns round after round, the order flipped every
// round. Each side loads every level a few times and plays (or shows) it
// for a number of frames:
// - load: from the call that loads the level (the game's FileScene reload,
//   the editor's File > Open) to the next frame's start, so the level's
//   first draw and what it attaches next are in it; "call" is the load call
//   alone. The first load of a level in each run fills the content caches
//   and is not counted.
// - frame: the time between two frames, and the whole process's CPU time
//   in it (llvmpipe's threads too). The editor shows the level with its
//   panels open: the hierarchy, the materials and the inspector of the
//   object with the most inspectors. A third side, "+windows", is the
//   editor with the five asset windows open over that as well.
// Goals: the editor's frame (panels open) and its open of a level within
// 1.3x the game's; the figures with the windows are printed beside them.
// Both run in a temporary folder of links to the repository's files, but
// for a copy of Resources/Config (the windows write their lists when the
// editor ends). Run from the repository root on a display (xvfb-run for
// none):
//   build/tests/bench/bench_editor [--rounds N] [--frames K] [--loads L] [LEVEL.json ...]
#include "bench/BenchSides.h"
#include "editor/AssetWindows.h"
#include "editor/EditorHost.h"
#include "editor/HostScene.h"
#include "engine/core/Logger.h"
#include "game/registry/EditorWindowRegistry.h"
#include "main/EditorGame.h"
#include "main/MainGame.h"
#include "platform/imgui/ImGuiBackEnds.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GameScript.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace gamescript;

namespace
{
std::int64_t g_Clock = 0;
std::int64_t Clock() { return g_Clock; }
void NoBox(const std::wstring&, const std::wstring&) {}

double Now() { return bench::Clock(CLOCK_MONOTONIC) * 1e3; }
double ProcessCpu() { return bench::Clock(CLOCK_PROCESS_CPUTIME_ID) * 1e3; }

struct Figures
{
    std::vector<double> Loads;  // ms, load call to the next frame
    std::vector<double> Calls;  // ms, the load call alone
    std::vector<double> Frames; // ms between frames
    std::vector<double> Cpu;    // ms of process CPU per frame
};

// One side's run through the levels, a tick a frame: each level loaded
// loads + 1 times (a few frames after each), then frames frames timed.
class Driver
{
public:
    using Load = std::function<void(const std::string&)>;
    using Prepare = std::function<void()>;

    Driver(const std::vector<std::string>& levels, int loads, int frames, Load load, Prepare prepare)
        : m_Levels(levels), m_Loads(loads), m_Frames(frames), m_Load(std::move(load)), m_Prepare(std::move(prepare))
    {
    }

    // False once every level is done.
    bool Tick()
    {
        // The fixed clock: the game plays the same frames every run.
        g_Clock += 16667;
        const double now = Now();
        const double cpu = ProcessCpu();
        const double interval = now - m_Last;
        const double cpuInterval = cpu - m_LastCpu;
        m_Last = now;
        m_LastCpu = cpu;
        if (m_Level >= m_Levels.size())
            return false;
        Figures& figures = m_Figures[m_Levels[m_Level]];
        if (m_LoadStart >= 0.0)
        {
            if (m_LoadsDone > 1)
                figures.Loads.push_back(now - m_LoadStart);
            m_LoadStart = -1.0;
        }
        if (m_Settle > 0)
        {
            --m_Settle;
            return true;
        }
        if (m_LoadsDone <= m_Loads)
        {
            m_LoadStart = Now();
            m_Load(m_Levels[m_Level]);
            const double called = Now() - m_LoadStart;
            if (++m_LoadsDone > 1)
                figures.Calls.push_back(called);
            m_Settle = 8;
            if (m_LoadsDone > m_Loads)
            {
                m_Prepare();
                m_Settle = 12;
            }
            return true;
        }
        if (m_FramesDone++ > 0)
        {
            figures.Frames.push_back(interval);
            figures.Cpu.push_back(cpuInterval);
        }
        if (m_FramesDone > m_Frames)
        {
            ++m_Level;
            m_LoadsDone = 0;
            m_FramesDone = 0;
            if (m_Level >= m_Levels.size())
                return false;
        }
        return true;
    }

    const std::map<std::string, Figures>& GetFigures() const { return m_Figures; }

private:
    std::vector<std::string> m_Levels;
    int m_Loads, m_Frames;
    Load m_Load;
    Prepare m_Prepare;
    std::size_t m_Level = 0;
    int m_LoadsDone = 0;
    int m_FramesDone = 0;
    int m_Settle = 10;
    double m_LoadStart = -1.0;
    double m_Last = Now();
    double m_LastCpu = ProcessCpu();
    std::map<std::string, Figures> m_Figures;
};

struct Options
{
    int Rounds = 3;
    int Frames = 120;
    int Loads = 8;
    std::vector<std::string> Levels;
};

std::map<std::string, Figures> RunGame(const Options& options)
{
    Driver* pDriver = nullptr;
    bool started = false;
    RegisterBootScript(options.Levels.front(),
                       [&](int)
                       {
                           FileScene* pScene = ActiveFileScene();
                           // The first level is read by the boot's request.
                           if (!started)
                           {
                               started = pScene->GetScenePath() == options.Levels.front();
                               return;
                           }
                           if (!pDriver->Tick())
                               PostQuitMessage(0);
                       });
    Driver driver(
        options.Levels, options.Loads, options.Frames,
        [](const std::string& level) { ActiveFileScene()->LoadSceneNow(WidenBytes(level)); }, [] {});
    pDriver = &driver;
    MainGame* pGame = new MainGame(BootLevel);
    pGame->Run(nullptr);
    ScriptComponent::Script = nullptr;
    delete pGame;
    return driver.GetFigures();
}

// The object whose inspector panel is the longest: the most inspectors.
GameObject* Busiest(HostScene& scene, GameObject* pObject, GameObject* pBest)
{
    const auto count = [&](const GameObject* p)
    {
        const auto* pList = p ? scene.GetInspectors(p) : nullptr;
        return pList ? pList->size() : 0u;
    };
    if (!pObject->GetName().empty() && count(pObject) > count(pBest))
        pBest = pObject;
    for (GameObject* pChild : pObject->GetChildren())
        pBest = Busiest(scene, pChild, pBest);
    return pBest;
}

std::map<std::string, Figures> RunEditor(const Options& options, bool windows)
{
    auto* pGame = new EditorGame(options.Levels.front());
    EditorHost& host = pGame->GetHost();
    Driver driver(
        options.Levels, options.Loads, options.Frames, [&](const std::string& level) { host.Open(level); },
        [&]
        {
            HostScene& scene = *host.GetScene();
            GameObject* pBest = nullptr;
            for (GameObject* pRoot : scene.GetRoots())
                pBest = Busiest(scene, pRoot, pBest);
            scene.SetSelectedObject(pBest);
            if (windows)
                for (const std::string& key : EditorWindowRegistry::Keys())
                    host.GetAssetWindows().Open(scene, key);
        });
    host.SetFrameHook(
        [&](int frame)
        {
            if (frame > 2 && !driver.Tick())
                PostQuitMessage(0);
        });
    const std::uint64_t copiesBefore = ImGuiBackEnds::GetStillCopies();
    pGame->Run(nullptr);
    std::fprintf(stderr, "editor%s: the panels copied in %llu frames\n", windows ? " with windows" : "",
                 static_cast<unsigned long long>(ImGuiBackEnds::GetStillCopies() - copiesBefore));
    delete pGame;
    return driver.GetFigures();
}

// Per level and measure: each round's editor / game ratio of medians.
struct Ratios
{
    std::vector<double> Load, Call, Frame, Cpu;
    Figures Game, Editor; // every sample of every round
};

// Each side's run in a round; the editor's two runs write into their own
// ratios.
enum Side
{
    Game,
    Panels,
    Windows
};

void Append(std::vector<double>& to, const std::vector<double>& from) { to.insert(to.end(), from.begin(), from.end()); }

void Report(const Options& options, const std::map<std::string, Ratios>& panels,
            const std::map<std::string, Ratios>& windows)
{
    std::printf("%-30s %-14s %9s %9s %7s %15s\n", "level", "what", "game ms", "editor ms", "x", "x per round");
    bool met = true;
    for (const std::string& level : options.Levels)
    {
        const auto row = [&](const char* what, const std::vector<double>& game, const std::vector<double>& editor,
                             const std::vector<double>& perRound, bool goal)
        {
            const double x = bench::Median(editor) / bench::Median(game);
            std::printf("%-30s %-14s %9.2f %9.2f %7.3f %7.3f-%-7.3f%s\n", level.c_str(), what, bench::Median(game),
                        bench::Median(editor), x, bench::Min(perRound),
                        *std::max_element(perRound.begin(), perRound.end()), goal ? (x <= 1.3 ? "" : "  > 1.3") : "");
            if (goal && x > 1.3)
                met = false;
        };
        const Ratios& r = panels.at(level);
        row("load", r.Game.Loads, r.Editor.Loads, r.Load, true);
        row("call", r.Game.Calls, r.Editor.Calls, r.Call, false);
        row("frame", r.Game.Frames, r.Editor.Frames, r.Frame, true);
        row("cpu", r.Game.Cpu, r.Editor.Cpu, r.Cpu, false);
        const Ratios& w = windows.at(level);
        row("frame+windows", w.Game.Frames, w.Editor.Frames, w.Frame, false);
        row("cpu+windows", w.Game.Cpu, w.Editor.Cpu, w.Cpu, false);
    }
    std::printf("(medians of %d rounds, %d counted loads and %d frames per level and round; x: editor / game; "
                "goal: load and frame within 1.3x: %s)\n",
                options.Rounds, options.Loads, options.Frames, met ? "met" : "MISSED");
}
}

// A folder to run in: links to what the repository root holds, but
// Resources/ is a folder of links to the project's, with Config/ copied.
// Empty when it could not be made.
std::filesystem::path MakeRunFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string name = (fs::temp_directory_path(error) / "bench_editor_XXXXXX").string();
    if (error || !::mkdtemp(name.data()))
        return {};
    const fs::path folder = name;
    const auto fill = [&](const fs::path& from, const fs::path& to, bool top)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(from, error))
        {
            const fs::path file = entry.path().filename();
            if (top && file == "Resources")
                continue;
            if (file == "Config")
                fs::copy(entry.path(), to / file, fs::copy_options::recursive, error);
            else
                fs::create_symlink(fs::absolute(entry.path()), to / file, error);
            if (error)
                return;
        }
    };
    fill(".", folder, true);
    if (!error)
        fs::create_directory(folder / "Resources", error);
    if (!error)
        fill("Resources", folder / "Resources", false);
    if (error)
    {
        fs::remove_all(folder, error);
        return {};
    }
    return folder;
}

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&NoBox);
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const auto number = [&](int& value)
        {
            if (i + 1 < argc)
                value = std::max(1, std::atoi(argv[++i]));
        };
        if (std::strcmp(argv[i], "--rounds") == 0)
            number(options.Rounds);
        else if (std::strcmp(argv[i], "--frames") == 0)
            number(options.Frames);
        else if (std::strcmp(argv[i], "--loads") == 0)
            number(options.Loads);
        else
            options.Levels.emplace_back(argv[i]);
    }
    if (options.Levels.empty())
        options.Levels = {"Resources/Scenes/Startup.json", "Resources/Scenes/Level2.json",
                          "Resources/Scenes/Level3.json"};
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path folder = MakeRunFolder();
    if (folder.empty())
    {
        std::fprintf(stderr, "no folder to run in (run from the repository root)\n");
        return EXIT_FAILURE;
    }
    std::filesystem::current_path(folder);
    const auto leave = [&]
    {
        std::error_code error;
        std::filesystem::current_path(home, error);
        std::filesystem::remove_all(folder, error);
    };
    const GameScene::TimerSourceOverride timer(&Clock, 1000000);
    std::map<std::string, Ratios> panels, windows;
    for (int round = 0; round < options.Rounds; ++round)
    {
        std::map<Side, std::map<std::string, Figures>> runs;
        // The three sides in turn, the order turned every round.
        for (int i = 0; i < 3; ++i)
        {
            const auto side = static_cast<Side>((round + i) % 3);
            runs[side] = side == Game ? RunGame(options) : RunEditor(options, side == Windows);
        }
        for (const std::string& level : options.Levels)
        {
            const Figures& g = runs[Game][level];
            for (auto [pRatios, side] : {std::pair{&panels, Panels}, std::pair{&windows, Windows}})
            {
                Ratios& r = (*pRatios)[level];
                const Figures& e = runs[side][level];
                if (g.Frames.empty() || e.Frames.empty() || g.Loads.empty() || e.Loads.empty())
                {
                    std::fprintf(stderr, "%s: a side measured nothing (did it start?)\n", level.c_str());
                    leave();
                    return EXIT_FAILURE;
                }
                r.Load.push_back(bench::Median(e.Loads) / bench::Median(g.Loads));
                r.Call.push_back(bench::Median(e.Calls) / bench::Median(g.Calls));
                r.Frame.push_back(bench::Median(e.Frames) / bench::Median(g.Frames));
                r.Cpu.push_back(bench::Median(e.Cpu) / bench::Median(g.Cpu));
                for (auto [to, from] : {std::pair{&r.Game, &g}, std::pair{&r.Editor, &e}})
                {
                    Append(to->Loads, from->Loads);
                    Append(to->Calls, from->Calls);
                    Append(to->Frames, from->Frames);
                    Append(to->Cpu, from->Cpu);
                }
            }
        }
    }
    leave();
    Report(options, panels, windows);
    Logger::Release();
    return 0;
}

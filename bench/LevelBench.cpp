// Each shipped level against an empty one, side by side in one run of the
// real game (window, renderer, physics): the wall time of a warm level load
// and of a frame, as ratios to the empty level's, and each level's frame as
// a ratio to the first level's (Meadow; goal: every level within 2x). Each level is loaded from
// the empty level by the game's own reload, and the empty level from itself;
// a load is timed from the start of its frame (the scene clock's first read)
// to the first object update after it. The scene clock steps a fixed 1/60 s
// so every level plays the same frames. Run from the
// repository root on a display (xvfb-run for none):
//   build/tests/bench/bench_levels [loads per level] [frames per level]
#include "bench/BenchSides.h"
#include "engine/core/InputManager.h"
#include "engine/core/Logger.h"
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GameScript.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace gamescript;

namespace
{
std::int64_t g_Clock = 0;
// Wall time of the scene clock's first read since the last object update:
// the start of the frame's scene update, before a reload runs.
std::chrono::steady_clock::time_point g_FrameStart;
bool g_FrameStarted = false;
std::int64_t Clock()
{
    if (!g_FrameStarted)
    {
        g_FrameStarted = true;
        g_FrameStart = std::chrono::steady_clock::now();
    }
    return g_Clock;
}
void NoBox(const std::wstring&, const std::wstring&) {}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures
{
    std::vector<double> loads;    // ms
    std::vector<double> frames;   // ms
    std::vector<double> cpu;      // ms of the whole process's CPU (llvmpipe's threads too) per frame
    double residentMegabytes = 0; // the process's resident set after the level's last frames
};

double ProcessCpu() { return bench::Clock(CLOCK_PROCESS_CPUTIME_ID) * 1e3; }

// One round: each level loads and plays its frames, then the empty level
// loads twice (only the second load, empty to empty, is its figure).
class Runner
{
public:
    Runner(std::vector<std::string> levels, int loads, int frames)
        : m_Levels(std::move(levels)), m_Loads(loads), m_Frames(frames)
    {
        for (int round = 0; round <= m_Loads; ++round)
            for (const std::string& level : m_Levels)
            {
                m_Plan.push_back(level);
                m_Plan.push_back(kEmpty);
                m_Plan.push_back(kEmpty);
            }
    }

    static constexpr const char* kEmpty = "bench/data/empty.json";

    void Tick(int)
    {
        g_Clock += 16667;
        InputManager::SetEnabled(true);
        const auto now = std::chrono::steady_clock::now();
        const double interval = std::chrono::duration<double, std::milli>(now - m_Last).count();
        const double sinceFrameStart = std::chrono::duration<double, std::milli>(now - g_FrameStart).count();
        m_Last = now;
        const double cpuNow = ProcessCpu();
        const double cpu = cpuNow - m_LastCpu;
        m_LastCpu = cpuNow;
        g_FrameStarted = false;
        FileScene* pScene = ActiveFileScene();
        if (pScene->GetLoadCount() != m_LoadCount)
        {
            m_LoadCount = pScene->GetLoadCount();
            // The first round compiles effects and fills the content cache:
            // only warm loads count, and the empty level's from itself.
            const bool warm = m_Visit >= static_cast<int>(m_Levels.size()) * 3;
            if (warm && (m_Plan[static_cast<std::size_t>(m_Visit)] != kEmpty ||
                         m_Plan[static_cast<std::size_t>(m_Visit - 1)] == kEmpty))
                m_Figures[m_Plan[static_cast<std::size_t>(m_Visit)]].loads.push_back(sinceFrameStart);
            m_FrameInLevel = 0;
            return;
        }
        if (m_Visit < 0)
        {
            // Booted: the first level of the plan.
            m_Visit = 0;
            pScene->RequestLoadScene(WidenBytes(m_Plan[0]));
            return;
        }
        if (pScene->GetScenePath() != m_Plan[static_cast<std::size_t>(m_Visit)])
            return;
        const std::string& level = m_Plan[static_cast<std::size_t>(m_Visit)];
        // A few frames settle first: the instances made by the level's own
        // components arrive after the load.
        if (++m_FrameInLevel > 5)
        {
            m_Figures[level].frames.push_back(interval);
            m_Figures[level].cpu.push_back(cpu);
        }
        const int wanted = level == kEmpty ? 30 : m_Frames;
        if (m_FrameInLevel < wanted)
            return;
        m_Figures[level].residentMegabytes = bench::ResidentMegabytes();
        if (++m_Visit == static_cast<int>(m_Plan.size()))
        {
            PostQuitMessage(0);
            return;
        }
        pScene->RequestLoadScene(WidenBytes(m_Plan[static_cast<std::size_t>(m_Visit)]));
    }

    void Report() const
    {
        const Figures& empty = m_Figures.at(kEmpty);
        const double emptyLoad = Median(empty.loads), emptyFrame = Median(empty.frames);
        const double firstFrame = Median(m_Figures.at(m_Levels.front()).frames);
        const double firstCpu = Median(m_Figures.at(m_Levels.front()).cpu);
        std::printf("%-32s %10s %10s %10s %10s %8s %10s %10s %10s %8s\n", "level", "load ms", "load x", "frame ms",
                    "fps", "fps x", "frame x 1st", "cpu ms", "cpu x 1st", "rss MB");
        for (const std::string& level : m_Levels)
        {
            const Figures& f = m_Figures.at(level);
            const double load = Median(f.loads), frame = Median(f.frames), cpu = Median(f.cpu);
            std::printf("%-32s %10.2f %10.1f %10.2f %10.1f %8.3f %10.3f %10.2f %10.3f %8.1f\n", level.c_str(), load,
                        load / emptyLoad, frame, 1000.0 / frame, emptyFrame / frame, frame / firstFrame, cpu,
                        cpu / firstCpu, f.residentMegabytes);
        }
        std::printf("%-32s %10.2f %10.1f %10.2f %10.1f %8.3f\n", kEmpty, emptyLoad, 1.0, emptyFrame,
                    1000.0 / emptyFrame, 1.0);
        std::printf("(medians of %d warm loads and %d frames per level; load x and fps x are ratios to the empty "
                    "level, frame x 1st the frame's ratio to the first level's; cpu: the process's CPU time per frame, "
                    "llvmpipe's "
                    "threads included)\n",
                    m_Loads, m_Frames);
    }

private:
    std::vector<std::string> m_Levels;
    std::vector<std::string> m_Plan;
    int m_Loads, m_Frames;
    int m_Visit = -1;
    int m_LoadCount = -1;
    int m_FrameInLevel = 0;
    std::chrono::steady_clock::time_point m_Last = std::chrono::steady_clock::now();
    double m_LastCpu = ProcessCpu();
    std::map<std::string, Figures> m_Figures;
};
}

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&NoBox);
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int frames = argc > 2 ? std::max(30, std::atoi(argv[2])) : 200;
    Runner runner({"Resources/Scenes/Startup.json", "Resources/Scenes/Level2.json", "Resources/Scenes/Level3.json"},
                  loads, frames);
    RegisterBootScript(Runner::kEmpty, [&runner](int frame) { runner.Tick(frame); });
    const GameScene::TimerSourceOverride timer(&Clock, 1000000);
    MainGame* pGame = new MainGame(BootLevel);
    pGame->Run(nullptr);
    ScriptComponent::Script = nullptr;
    delete pGame;
    runner.Report();
    Logger::Release();
    return 0;
}

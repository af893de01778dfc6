// What the level budgets cost and what they bound, in the real game.
//
// Loads (the default): every shipped level and a level of 10,000 boxes,
// each loaded with the default budgets and with none (Limits::Unlimited:
// nothing refused, parsing not watched), side by side in one run. A run is
// the load and the two scene updates that make and attach its instances;
// the unload before it is not timed. Goal: the budgets' side within 1.02x.
//
// Hostile levels (--hostile [--without] [deadline-s]): each case of the
// issue that asked for the budgets in a child of its own (a fresh game),
// the level loaded and 10 frames drawn (the spawner: 3000 frames or the
// deadline): wall time, peak memory, the frames drawn and the budget's
// warning. --without runs them with no budgets; a child past 3 GB or the
// deadline is killed.
//
//   build/tests/bench/bench_level_budget [--rounds N] [--quick]
//   build/tests/bench/bench_level_budget --hostile [--without] [deadline-s]
// (from the repository root, under a display or offscreen with DISPLAY unset)
#include "bench/BenchChild.h"
#include "bench/BenchLevel.h"
#include "bench/BenchSides.h"
#include "engine/core/LevelBudget.h"
#include "engine/core/LogSink.h"
#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"
#include "tests/content/TgaBytes.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
// Handed to Logger::SetMessageBoxPresenter so that a logged error shows no box and the run goes
// on.
void IgnoreBox(const std::wstring&, const std::wstring&) {}

// Times the load of one level under the default budgets and under Limits::Unlimited through
// bench::Comparison, then loads it once more and plays 60 frames to print what the level holds of
// each budget.
void CompareLoad(bench::BenchHost& host, const std::string& name, const std::string& path, int rounds)
{
    FileScene* pScene = bench::BenchHost::Scene();
    // The unload runs before the stopwatch starts, so only the load and its updates are timed. The
    // LimitsScope is built before Start and destroyed after Stop, so its setup and restore stay
    // outside the timing too.
    const auto load = [&](const LevelBudget::Limits& limits, bench::Stopwatch& watch)
    {
        pScene->Unload();
        const LevelBudget::LimitsScope scope(limits);
        watch.Start();
        pScene->LoadSceneNow(WidenBytes(path));
        // Stop comes after both updates, so making and attaching the level's instances counts in
        // the run, not just the parse.
        pScene->RootUpdate();
        pScene->RootUpdate();
        watch.Stop();
    };
    bench::Comparison comparison("load of " + name, rounds);
    comparison.Side("with the budgets", [&](bench::Stopwatch& watch) { load(LevelBudget::Limits(), watch); });
    comparison.Side("floor: no budgets",
                    [&](bench::Stopwatch& watch) { load(LevelBudget::Limits::Unlimited(), watch); });
    comparison.Run();
    comparison.Print();
    // What the level holds of each budget once it plays, beside the defaults.
    pScene->Unload();
    // This load runs outside any LimitsScope, so it is under whatever limits the process holds at
    // this point.
    pScene->LoadSceneNow(WidenBytes(path));
    for (int frame = 0; frame < 60; ++frame)
        host.Game().GameLoop();
    using Kind = LevelBudget::Kind;
    // A default-constructed Limits gives the default budgets printed beside the usage. Byte counts
    // are divided by 1 << 20 (1,048,576), so 268,435,456 bytes prints as 256.0 MiB.
    const LevelBudget::Limits limits;
    std::printf("  held after 60 frames: %llu of %llu objects, %llu of %llu particles, %.1f of %.0f MiB of pictures, "
                "%.1f of %.0f MiB of documents\n",
                static_cast<unsigned long long>(LevelBudget::GetUsed(Kind::Objects)),
                static_cast<unsigned long long>(limits[Kind::Objects]),
                static_cast<unsigned long long>(LevelBudget::GetUsed(Kind::Particles)),
                static_cast<unsigned long long>(limits[Kind::Particles]),
                static_cast<double>(LevelBudget::GetUsed(Kind::PictureBytes)) / (1 << 20),
                static_cast<double>(limits[Kind::PictureBytes]) / (1 << 20),
                static_cast<double>(LevelBudget::GetUsed(Kind::DocumentBytes)) / (1 << 20),
                static_cast<double>(limits[Kind::DocumentBytes]) / (1 << 20));
    pScene->Unload();
}

int Loads(int argc, char** argv)
{
    const bool quick = bench::Quick(argc, argv);
    // With --quick the default is 3 rounds instead of 15; bench::Rounds may replace either.
    const int rounds = bench::Rounds(argc, argv, quick ? 3 : 15);
    bench::TempFolder folder;
    // The host is declared after the folder, so it is destroyed first, while the folder it was
    // given still exists.
    bench::BenchHost host(folder);
    for (const char* level : {"Startup", "Level2", "Level3"})
        CompareLoad(host, level, std::string("Resources/Scenes/") + level + ".json", rounds);
    bench::LevelOptions options;
    // --quick also shrinks the box level from 10,000 boxes to 1,000.
    options.Boxes = quick ? 1000 : 10000;
    CompareLoad(host, std::to_string(options.Boxes) + " boxes", bench::WriteBoxLevel(folder, "boxes", options), rounds);
    return 0;
}

// The first budget warning, for the child's report.
class BudgetWarning final : public LogSink
{
public:
    void Log(const std::wstring& line) override
    {
        // Only the first matching line is kept. The text is cut at "; what"; if that is absent,
        // find returns npos and substr keeps the whole line.
        if (Text.empty() && line.find(L"Level budget of ") != std::wstring::npos)
            Text = NarrowBytes(line.substr(0, line.find(L"; what")));
    }
    // A static, so RunHostile can read it after the sink has been handed to Logger. The parent
    // never installs this sink, so it is empty when each case begins.
    static inline std::string Text;
};

struct Hostile
{
    const char* Name;
    std::function<std::string(const bench::TempFolder&)> Make; // writes the level, returns its path
    // Most cases draw 10 frames; the spawner case sets 3000.
    int Frames = 10;
};

// Wraps JSON members after a camera object, inside GameObjects. The caller passes comma-separated
// members with no leading comma; the closing "}}" ends GameObjects and the document.
std::string Objects(const std::string& members)
{
    return R"({"Materials": {}, "GameObjects": {"camera": {"name": "Camera", "Transform": {"position": [0, 5, -30]},
        "Camera": {"id": 1}}, )" +
           members + "}}";
}

std::vector<Hostile> HostileCases()
{
    return {
        {"63 MB scene of 31.5 million zeros",
         [](const bench::TempFolder& f)
         {
             std::string zeros;
             // The string grows to 1 + 2 × 31,499,999 = 62,999,999 characters, so reserving
             // 63,000,000 avoids regrowth.
             zeros.reserve(63000000);
             for (int i = 0; i < 31500000; ++i)
                 zeros += i ? ",0" : "0";
             const std::string path = f.Path() + "/zeros.json";
             // "}}" closes the zeros object and GameObjects, so the array "z" sits at the
             // document's top level. The trailing "x": { takes the two braces Objects appends,
             // becoming an empty object and closing the document.
             bench::WriteFile(path, Objects(R"("zeros": {"name": "Zeros"}}, "z": [)" + zeros + "], \"x\": {"));
             return path;
         }},
        {"100 emitters of 1,000,000 particles",
         [](const bench::TempFolder& f)
         {
             std::string members;
             // 100 emitters of 1,000,000 each ask for 100,000,000 particles in all.
             for (int i = 0; i < 100; ++i)
                 members +=
                     std::string(i ? "," : "") + "\"e" + std::to_string(i) + R"(": {"name": "E", "ParticleEmitter": {
                     "ParticleCount": 1000000, "StartParticles": 1000, "AssetFile": "Resources/Textures/Particle.png"}})";
             const std::string path = f.Path() + "/particles.json";
             bench::WriteFile(path, Objects(members));
             return path;
         }},
        {"six nested prefabs of 30 children",
         [](const bench::TempFolder& f)
         {
             // Each of p1 to p5 holds 30 children that each instance the next file, and p6 holds
             // 30 leaves. One seed therefore asks for 30^6 = 729,000,000 leaves.
             for (int k = 1; k <= 6; ++k)
             {
                 std::string children;
                 for (int i = 0; i < 30; ++i)
                     children += k < 6 ? R"(, "GameObject": {"name": "C", "Prefab": {"Prefab": ")" + f.Path() + "/p" +
                                             std::to_string(k + 1) + ".json\"}}"
                                       : R"(, "GameObject": {"name": "Leaf"})";
                 bench::WriteFile(f.Path() + "/p" + std::to_string(k) + ".json",
                                  R"({"GameObject": {"name": "Fan")" + children + "}}");
             }
             const std::string path = f.Path() + "/fan.json";
             bench::WriteFile(
                 path, Objects(R"("seed": {"name": "Seed", "Prefab": {"Prefab": ")" + f.Path() + "/p1.json\"}}"));
             return path;
         }},
        {"five 8192 x 8192 sprites",
         [](const bench::TempFolder& f)
         {
             std::string members;
             for (int i = 0; i < 5; ++i)
             {
                 const std::string picture = f.Path() + "/big" + std::to_string(i) + ".tga";
                 // Each picture is 8192 × 8192 = 67,108,864 pixels.
                 bench::WriteFile(picture, TgaBytes(8192, '\x40', true));
                 members += std::string(i ? "," : "") + "\"s" + std::to_string(i) +
                            R"(": {"name": "S", "Sprite": {"SpriteAsset": ")" + picture + "\"}}";
             }
             const std::string path = f.Path() + "/sprites.json";
             bench::WriteFile(path, Objects(members));
             return path;
         }},
        {"a spawner of 20 boxes every 0.01 s",
         [](const bench::TempFolder& f)
         {
             std::string boxes;
             // The boxes sit on a 5 by 4 grid with a spacing of 2. For example, i = 7 gives x = 7
             // % 5 × 2 = 4 and y = 7 / 5 × 2 = 2.
             for (int i = 0; i < 20; ++i)
                 boxes += R"(, "GameObject": {"name": "Box", "Transform": {"id": 1, "position": [)" +
                          std::to_string(i % 5 * 2) + ", " + std::to_string(i / 5 * 2) + R"(, 0]},
                     "Model": {"id": 2, "AssetFile": "Resources/Meshes/Cube.twm", "MaterialId": 0},
                     "RigidBody": {"id": 3, "isStatic": false}, "BoxCollider": {"id": 4, "boxSize": [1, 1, 1]}})";
             bench::WriteFile(f.Path() + "/boxes.json", R"({"GameObject": {"name": "Boxes")" + boxes + "}}");
             const std::string path = f.Path() + "/spawner.json";
             // The AfterTimeEvent fires event 11, the EventSpawnPrefab, every 0.01 s and repeats.
             // SpawnPoint 10 refers to the spawner's own Transform.
             bench::WriteFile(path, Objects(R"("spawner": {"name": "Spawner", "Transform": {"id": 10},
                 "EventSpawnPrefab": {"id": 11, "Prefab": ")" +
                                            f.Path() + R"(/boxes.json", "SpawnPoint": 10},
                 "AfterTimeEvent": {"id": 12, "Event": 11, "EventTime": 0.01, "Repeat": true}})"));
             return path;
         },
         3000},
    };
}

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB. It is a high-water mark, so
// "before" is the peak so far, not current use.
double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// In the case's child: a fresh game, the level, its frames.
void RunHostile(const Hostile& c, bool without, int deadline, int out)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    Logger::SetSink(1, new BudgetWarning);
    // The limits are set before the host is built, so the whole game in this child runs without
    // budgets.
    if (without)
        LevelBudget::SetLimits(LevelBudget::Limits::Unlimited());
    bench::TempFolder folder;
    const std::string path = c.Make(folder);
    bench::BenchHost host(folder);
    const double before = PeakMb();
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    bench::BenchHost::Scene()->RequestLoadScene(WidenBytes(path));
    // The load count is read after the request. The loop below runs frames until the count changes
    // or the deadline passes.
    const int loads = bench::BenchHost::Scene()->GetLoadCount();
    // The reload runs in the next frame; the case's frames follow it.
    while (bench::BenchHost::Scene()->GetLoadCount() == loads && seconds() < deadline)
        host.Game().GameLoop();
    const double loaded = seconds();
    int frames = 0;
    double lastFrames = 0; // the last 100 frames' seconds
    std::vector<double> times;
    // Frames stop five seconds short of the deadline that RunInChild is given, which leaves time
    // to write the report.
    while (frames < c.Frames && seconds() < deadline - 5)
    {
        const double t = seconds();
        host.Game().GameLoop();
        times.push_back(seconds() - t);
        ++frames;
    }
    // Sums the last 100 frame times, or all of them if fewer. With 3000 frames it sums entries
    // 2900 to 2999; with 10 frames it sums all 10.
    for (std::size_t i = times.size() > 100 ? times.size() - 100 : 0; i < times.size(); ++i)
        lastFrames += times[i];
    const double lastCount = static_cast<double>(std::min<std::size_t>(times.size(), 100));
    char line[1024];
    const int n =
        std::snprintf(line, sizeof(line),
                      "load %.2f s, %d frames in %.2f s (%.1f fps at the end), peak %.0f MB (%.0f MB before "
                      "the level) | %s",
                      loaded, frames, seconds() - loaded, lastFrames > 0 ? lastCount / lastFrames : 0.0, PeakMb(),
                      before, BudgetWarning::Text.empty() ? "no budget warning" : BudgetWarning::Text.c_str());
    // The report goes through the descriptor out to the parent. _exit ends the child at once,
    // without running destructors or atexit handlers; code 4 means the write failed.
    if (write(out, line, static_cast<std::size_t>(n)) < 0)
        _exit(4);
    _exit(0);
}

void MeasureHostile(const Hostile& c, bool without, int deadline)
{
    const bench::ChildResult result =
        bench::RunInChild([&](int out) { RunHostile(c, without, deadline, out); }, deadline, 3072);
    // A kill reason takes precedence over the report; if there is neither, a fixed note is
    // printed.
    std::printf("%-38s %6.1f s  %s\n", c.Name, result.Seconds,
                result.pKilled           ? result.pKilled
                : !result.Report.empty() ? result.Report.c_str()
                                         : "the case ended without a report");
    std::fflush(stdout);
}

int HostileLevels(int argc, char** argv)
{
    bool without = false;
    int deadline = 120;
    // Any positive integer argument becomes the deadline, and "--hostile" parses as 0 and is
    // skipped. For example, --hostile --without 60 runs without budgets with a 60 s deadline.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--without") == 0)
            without = true;
        else if (std::atoi(argv[i]) > 0)
            deadline = std::atoi(argv[i]);
    std::printf("hostile levels %s budgets, deadline %d s per case (wall time includes the game's start)\n",
                without ? "without" : "with the default", deadline);
    for (const Hostile& c : HostileCases())
        MeasureHostile(c, without, deadline);
    return 0;
}
}

int main(int argc, char** argv)
{
    // --hostile anywhere on the command line selects the hostile cases. In that mode Logger is
    // started in each child rather than here.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--hostile") == 0)
            return HostileLevels(argc, argv);
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    const int result = Loads(argc, argv);
    Logger::Release();
    return result;
}

// Loading a level of 10,000 real boxes (transform, model, rigid body, box
// collider; half of them with a ColorModel and its reference) in the real
// game, against rapidjson reading and parsing the same file with the flags
// the scene reader uses: the ratio is the cost of turning the document into
// the scene. Each load run unloads the previous level first (not timed in
// the ratio; printed on its own).
// Goal: the load within 3x the parse.
//
//   build/tests/bench/bench_file_scene [--rounds N] [--sizes 1000,10000] [--quick]
// (under a display, or offscreen when DISPLAY is unset)
#include "bench/BenchLevel.h"
#include "bench/BenchSides.h"
#include "engine/core/Logger.h"
#include "game/json/RapidJson.h"
#include "game/scene/SceneDocument.h"
#include "platform/strings/WideString.h"

#include <cstdio>
#include <vector>

namespace
{
void IgnoreBox(const std::wstring&, const std::wstring&) {}

void CompareLoad(bench::BenchHost& host, const std::string& path, int boxes, int rounds)
{
    FileScene* pScene = bench::BenchHost::Scene();
    bench::Comparison comparison("scene load, " + std::to_string(boxes) + " boxes", rounds);
    std::vector<double> unloads; // ms, the untimed unload before each load
    comparison.Side("load (file scene)",
                    [&](bench::Stopwatch& watch)
                    {
                        const bench::Times before = bench::Now();
                        pScene->Unload();
                        unloads.push_back(1000.0 * (bench::Now().Wall - before.Wall));
                        watch.Start();
                        pScene->LoadSceneNow(WidenBytes(path));
                        watch.Stop();
                    });
    comparison.Side("read + rapidjson parse",
                    [&](bench::Stopwatch& watch)
                    {
                        watch.Start();
                        const std::string text = SceneDocument::ReadFile(path);
                        rapidjson::Document document;
                        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
                        watch.Stop();
                        if (!document.IsObject())
                            std::printf("the level does not parse\n");
                    });
    comparison.Run();
    comparison.Print();
    std::printf("  roots after the last load: %zu\n", pScene->GetRoots().size());
    // Its cost per box stays flat from size to size (no pass over the roots
    // per root).
    unloads.erase(unloads.begin()); // the first unloads the start level
    std::printf("  unload before each load: min %.3f ms, median %.3f ms (%.3f us per box)\n", bench::Min(unloads),
                bench::Median(unloads), 1000.0 * bench::Median(unloads) / boxes);
    pScene->Unload();
}
}

int main(int argc, char** argv)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    const bool quick = bench::Quick(argc, argv);
    const int rounds = bench::Rounds(argc, argv, quick ? 2 : 9);
    {
        bench::TempFolder folder;
        bench::BenchHost host(folder);
        for (int boxes : bench::Sizes(argc, argv, {1000, 10000}, 1000))
        {
            bench::LevelOptions options;
            options.Boxes = boxes;
            CompareLoad(host, bench::WriteBoxLevel(folder, "boxes" + std::to_string(boxes), options), boxes, rounds);
        }
    }
    Logger::Release();
    return 0;
}

// Loading a generated level of 10,000 objects (each with a transform and a
// component holding a reference) against rapidjson's parse of the same text
// alone: the ratio is the cost of turning the document into the scene.
#include "tests/filescene/FileSceneTestSupport.h"

#include "engine/core/Logger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace filescenetest;

namespace
{
std::string GenerateScene(int objectCount, int childrenPerRoot)
{
    std::string text = R"({"Materials": {}, "GameObjects": {)";
    int id = 1000;
    int written = 0;
    for (int root = 0; written < objectCount; ++root)
    {
        if (root)
            text += ',';
        const auto object = [&](int index) {
            ++written;
            ++id;
            return R"({"name": "Object)" + std::to_string(index) + R"(", "Tag": 0, "Transform": {"position": [)" +
                   std::to_string(index % 97) + R"(, 1.5, -3.25], "rotation": [0, 45, 0], "scale": [1, 1, 1]}, )" +
                   R"("TestLink": {"id": )" + std::to_string(id) + R"(, "editorOnly": false, "value": )" +
                   std::to_string(index) + R"(, "target": )" + std::to_string(id - 1) + "}";
        };
        text += '"' + std::to_string(root) + "\": " + object(written);
        for (int child = 0; child < childrenPerRoot && written < objectCount; ++child)
            text += R"(, "GameObject": )" + object(written) + '}';
        text += '}';
    }
    text += "}}";
    return text;
}

void IgnoreBox(const std::wstring&, const std::wstring&) {}

void BM_SceneLoad(benchmark::State& state)
{
    const std::string text = GenerateScene(static_cast<int>(state.range(0)), 4);
    SceneRun run("bench-scene-has-no-file.json");
    FileScene& scene = run.Scene();
    double parseSeconds = 0;
    double loadSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        {
            rapidjson::Document document;
            document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
            benchmark::DoNotOptimize(document.IsObject());
        }
        const auto t1 = Clock::now();
        scene.LoadSceneText(text, L"generated");
        const auto t2 = Clock::now();
        parseSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        scene.Unload();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["load_ms"] = loadSeconds / n * 1e3;
    state.counters["rapidjson_parse_ms"] = parseSeconds / n * 1e3;
    state.counters["ratio"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}
}

BENCHMARK(BM_SceneLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Logger::Release();
    return 0;
}

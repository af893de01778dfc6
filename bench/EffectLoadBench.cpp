// Load time of every shipped effect: compiled in this process, compiled in
// the helper process, and from the disk cache. Prints min and median over
// runs, in ms. Run from the repository root.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectCompilation.h"
#include "tests/support/HeadlessGl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <epoxy/gl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

bool MakeContext()
{
    HeadlessGl gl;
    return MakeHeadlessGl(gl);
}

// Runs the work once and returns the wall time on the steady clock in milliseconds, so clock
// adjustments during a run cannot skew it.
double Ms(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each timed load both builds and deletes the effect, so destruction counts in the figure too. A
// failed load still returns after printing its error text, so its time is recorded like any other.
void Load(const fs::path& file)
{
    Effect* effect = nullptr;
    std::string errors;
    if (FAILED(Effect::CreateFromFile(file.wstring(), nullptr, &effect, &errors)))
        std::fprintf(stderr, "%s", errors.c_str());
    delete effect;
}

struct Figure
{
    double Min, Median;
};

// The optional before callback runs outside the timed lambda, so any setup it does is not counted.
Figure Measure(const fs::path& file, int runs, const std::function<void()>& before = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        if (before)
            before();
        times.push_back(Ms([&] { Load(file); }));
    }
    std::sort(times.begin(), times.end());
    // After sorting, the median is the element at size/2: with the default 7 runs that is index 3,
    // the middle one; with 4 runs it is index 2, the upper of the two middle values.
    return {times.front(), times[times.size() / 2]};
}
}

int main(int argc, char** argv)
{
    // A non-numeric or zero argument makes atoi return 0, which max raises to 1, so there is
    // always at least one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (!MakeContext())
    {
        std::fprintf(stderr, "no GL 4.5 context\n");
        return 1;
    }
    // The process id in the folder name gives each run its own empty cache, so no entries from an
    // earlier or concurrent run are hit.
    const fs::path cache = fs::temp_directory_path() / ("bench_effect_load_" + std::to_string(::getpid()));
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator("Resources/Effects"))
        if (entry.is_regular_file() && entry.path().extension() == ".fx")
            files.push_back(entry.path());
    // Directory iteration order is unspecified; sorting keeps the table in the same order from run
    // to run.
    std::sort(files.begin(), files.end());

    EffectCompileOptions base;
    base.CacheFolder = cache.string();
    // Each call starts from a copy of base, so only Isolated and Cached change and the cache
    // folder is kept.
    auto use = [&](bool isolated, bool cached)
    {
        EffectCompileOptions o = base;
        o.Isolated = isolated;
        o.Cached = cached;
        EffectCompilation::SetOptions(o);
    };
    use(true, false);
    // Both loads go through the helper. The first pays for starting it, and the single later run
    // does not, so the difference estimates the start cost.
    const double start = Ms([&] { Load(files[0]); }) - Measure(files[0], 1).Min;
    std::printf("helper process start (first isolated load less a later one): %.1f ms\n", start);
    std::printf("%-48s %17s %17s %17s\n", "effect (ms: min / median)", "in-process cold", "isolated cold", "cached");
    double totals[3] = {0, 0, 0};
    for (const fs::path& file : files)
    {
        use(false, false);
        const Figure inProcess = Measure(file, runs);
        use(true, false);
        const Figure isolated = Measure(file, runs);
        use(true, true);
        Load(file); // stores the entry
        const Figure cached = Measure(file, runs);
        std::printf("%-48s %8.2f / %6.2f %8.2f / %6.2f %8.2f / %6.2f\n", file.string().c_str(), inProcess.Min,
                    inProcess.Median, isolated.Min, isolated.Median, cached.Min, cached.Median);
        totals[0] += inProcess.Median;
        totals[1] += isolated.Median;
        totals[2] += cached.Median;
    }
    std::printf("%-48s %17.1f %17.1f %17.1f\n", "all, sum of medians", totals[0], totals[1], totals[2]);
    EffectCompilation::StopHelper();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing at exit.
    fs::remove_all(cache, ignored);
    return 0;
}

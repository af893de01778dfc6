// Time and memory of hostile effect files: self-includes, includes of
// special files, macros that double, a helper that exits at once. Each case
// runs in a child of its own, killed after a deadline, and prints its wall
// time, the peak memory of the case itself and of the compiler process it
// started, and how many loads failed. Run from the repository root.
#include "bench/BenchChild.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectCompilation.h"
#include "tests/support/HeadlessGl.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A small complete effect appended after the hostile lines, so each file still has a technique to
// compile.
const char* kTechnique = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n"
                         "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A_i expands to two copies of A_{i-1}, so A_n is 2^n copies of "1+", and the trailing " 1" closes
// the last plus. With 2: A2 becomes A1 A1, then "1+ 1+ 1+ 1+ 1", five terms. With 40 the expansion
// would have about 10^12 terms.
std::string MacroBomb(int doublings)
{
    std::string text = "#define A0 1+\n";
    for (int i = 1; i <= doublings; ++i)
        text += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    return text + "static const float kBomb = A" + std::to_string(doublings) + " 1;\n" + kTechnique;
}

// Make writes the case's files into folder, lists the paths to load, and may change the options
// before they are applied.
struct Case
{
    const char* Name;
    std::function<void(const fs::path& folder, std::vector<fs::path>& loads, EffectCompileOptions& options)> Make;
};

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
double PeakMb(const rusage& usage) { return usage.ru_maxrss / 1024.0; }

// In the case's child: loads every file, then reports failures and peaks.
void RunCase(const Case& c, const fs::path& folder, int out)
{
    // Each case makes its own GL context inside the child; exit code 3 means none could be made.
    HeadlessGl gl;
    if (!MakeHeadlessGl(gl))
        _exit(3);
    std::vector<fs::path> loads;
    EffectCompileOptions options = EffectCompilation::Options();
    // The compile cache lives in the per-case folder, so cases share no cached results and Measure
    // deletes it afterwards.
    options.CacheFolder = (folder / "cache").string();
    c.Make(folder, loads, options);
    // Options are applied only after Make, so a case can replace the helper command.
    EffectCompilation::SetOptions(options);
    int failed = 0;
    std::string first;
    for (const fs::path& file : loads)
    {
        Effect* effect = nullptr;
        std::string errors;
        // Only the first failure's first error line is kept for the report; an error text with no
        // newline is kept whole.
        if (FAILED(Effect::CreateFromFile(file.wstring(), nullptr, &effect, &errors)))
        {
            ++failed;
            if (first.empty())
                first = errors.substr(0, errors.find('\n'));
        }
        delete effect;
    }
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so the helper is
    // stopped before the reading.
    EffectCompilation::StopHelper();
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    char line[1024];
    const int n = std::snprintf(line, sizeof(line), "%d/%zu failed, peak %.0f MB here, %.0f MB in the compiler | %s",
                                failed, loads.size(), PeakMb(self), PeakMb(children), first.c_str());
    // The report goes to the parent through descriptor out, with no newline. _exit ends the child
    // without running static destructors or atexit handlers.
    if (write(out, line, static_cast<std::size_t>(n)) < 0)
        _exit(4);
    _exit(0);
}

void Measure(const Case& c, int deadlineSeconds)
{
    // The folder is named after this process and removed first, to clear anything already under
    // that name; it is removed again after the case.
    const fs::path folder = fs::temp_directory_path() / ("bench_hostile_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "cache");
    const bench::ChildResult result = bench::RunInChild([&](int out) { RunCase(c, folder, out); }, deadlineSeconds);
    // A kill message from RunInChild wins; otherwise the child's report is shown, or a note if it
    // wrote none.
    std::printf("%-34s %7.1f s  %s\n", c.Name, result.Seconds,
                result.pKilled           ? result.pKilled
                : !result.Report.empty() ? result.Report.c_str()
                                         : "the case ended without a report");
    std::fflush(stdout);
    fs::remove_all(folder);
}
}

int main(int argc, char** argv)
{
    // The first argument is the deadline in seconds, at least 1, so a non-number (atoi gives 0)
    // becomes 1; with no argument it is 120.
    const int deadline = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    const std::vector<std::string> helper = EffectCompilation::DefaultHelperCommand();
    // A path that doesn't exist, for running the compiler with no helper.
    const std::vector<std::string> noHelper = {"/nonexistent/tarnwick_fxc"};
    // Writes text to effect.fx and queues that same path `times` times, so repeated loads all hit
    // one file.
    auto one = [](const fs::path& folder, const std::string& text, std::vector<fs::path>& loads, int times = 1)
    {
        Write(folder / "effect.fx", text);
        for (int i = 0; i < times; ++i)
            loads.push_back(folder / "effect.fx");
    };
    const std::vector<Case> cases = {
        {"self-include, helper", [&](const fs::path& f, auto& loads, auto&)
         { one(f, "#include \"effect.fx\"\n" + std::string(kTechnique), loads); }},
        {"include loop a->b->a, helper",
         [&](const fs::path& f, auto& loads, auto&)
         {
             Write(f / "a.fxh", "#include \"b.fxh\"\n");
             Write(f / "b.fxh", "#include \"a.fxh\"\n");
             one(f, "#include \"a.fxh\"\n" + std::string(kTechnique), loads);
         }},
        {"#include \"/dev/zero\", helper", [&](const fs::path& f, auto& loads, auto&)
         { one(f, "#include \"/dev/zero\"\n" + std::string(kTechnique), loads); }},
        {"include of a FIFO, helper",
         [&](const fs::path& f, auto& loads, auto&)
         {
             // Opening a FIFO for reading blocks until a writer opens it, and nothing here ever
             // writes to it.
             mkfifo((f / "fifo.fxh").c_str(), 0600);
             one(f, "#include \"fifo.fxh\"\n" + std::string(kTechnique), loads);
         }},
        {"effect path is a FIFO",
         [&](const fs::path& f, auto& loads, auto&)
         {
             mkfifo((f / "fifo.fx").c_str(), 0600);
             loads.push_back(f / "fifo.fx");
         }},
        {"effect path links to /dev/zero",
         [&](const fs::path& f, auto& loads, auto&)
         {
             // Reading /dev/zero yields zero bytes without end.
             fs::create_symlink("/dev/zero", f / "zero.fx");
             loads.push_back(f / "zero.fx");
         }},
        {"macro doubled 40 times, helper",
         [&](const fs::path& f, auto& loads, auto&) { one(f, MacroBomb(40), loads); }},
        {"the same, loaded 4 times", [&](const fs::path& f, auto& loads, auto&) { one(f, MacroBomb(40), loads, 4); }},
        {"the same, no helper",
         [&](const fs::path& f, auto& loads, auto& o)
         {
             o.HelperCommand = noHelper;
             one(f, MacroBomb(40), loads);
         }},
        {"shipped effects, helper exits",
         [&](const fs::path&, auto& loads, auto& o)
         {
             // The helper exits with status 127 at once, while every shipped .fx under the
             // relative folder Resources/Effects is loaded.
             o.HelperCommand = {"/bin/sh", "-c", "exit 127", "sh"};
             for (const auto& entry : fs::recursive_directory_iterator("Resources/Effects"))
                 if (entry.is_regular_file() && entry.path().extension() == ".fx")
                     loads.push_back(entry.path());
         }},
    };
    // The default helper command comes back empty when the helper isn't found, and the cases still
    // run.
    if (helper.empty())
        std::printf("tarnwick_fxc not found: the helper cases run without it\n");
    std::printf("deadline per case: %d s\n", deadline);
    for (const Case& c : cases)
        Measure(c, deadline);
    return 0;
}

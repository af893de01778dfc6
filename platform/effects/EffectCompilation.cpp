/*
 * Runs effect compilation for the whole process under one mutex guarding shared State: the
 * options, counters, the helper process and remembered failures. Compile first answers from the
 * failure memory while its includes are unchanged, then from the disk cache when the caller's
 * build step accepts the cached result, and otherwise compiles in the helper process or in this
 * process, running the build step on the result. Failures that are the effect's own are remembered
 * by key and successes are stored in the cache. SetOptions drops the helper and the failure
 * memory, so both follow the new options.
 */
#include "platform/effects/EffectCompilation.h"

#include "platform/effects/EffectCache.h"
#include "platform/effects/EffectCompiler.h"
#include "platform/effects/EffectCompilerProcess.h"
#include "platform/strings/WideString.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using IncludeList = std::vector<std::pair<std::string, std::string>>;

struct KnownFailure
{
    // Only the messages added during the failed attempt, returned again on later calls.
    std::string Errors;
    IncludeList Includes;
};

struct State
{
    std::mutex Lock;
    EffectCompileOptions Options;
    EffectCompileCounts Counts;
    std::unique_ptr<EffectCompilerProcess> Helper;
    std::map<std::string, KnownFailure> Failures; // by cache key: the text, its name and the compiler
};

State& Shared()
{
    static State state;
    return state;
}

bool Executable(const std::string& path) { return EffectCompilation::HelperProblem(path).empty(); }

// Where the helper stands beside this program; empty when unknown.
std::string BesideTheProgram()
{
    char self[PATH_MAX];
    // readlink does not end the text with a null, so its length n is used; a failure gives an
    // empty result.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return {};
    const std::string path(self, static_cast<std::size_t>(n));
    // The folder part, slash included, with the helper's name.
    return path.substr(0, path.find_last_of('/') + 1) + "tarnwick_fxc";
}

// Megabytes to bytes, 64 giving 67108864; zero or negative gives 0.
std::size_t Bytes(int megabytes) { return megabytes > 0 ? static_cast<std::size_t>(megabytes) << 20 : 0; }

std::unique_ptr<EffectCompilerProcess> MakeHelper(const EffectCompileOptions& o)
{
    std::vector<std::string> command =
        o.HelperCommand.empty() ? EffectCompilation::DefaultHelperCommand() : o.HelperCommand;
    // No helper was found: the reason is printed and the process is made with the empty command,
    // which the message says means compiling in a copy of the program.
    if (command.empty())
    {
        const std::string beside = BesideTheProgram();
        const std::string why =
            beside.empty() ? "tarnwick_fxc was not found beside the program" : EffectCompilation::HelperProblem(beside);
        std::fprintf(stderr, "%s: effects are compiled in a copy of the program\n",
                     ToUtf8(VisibleText(WidenBytes(why))).c_str());
    }
    return std::make_unique<EffectCompilerProcess>(std::move(command), Bytes(o.MemoryLimitMb));
}

// In the helper, or from then on in a copy of this program when the helper
// cannot run at all, like a program without one. blameless: nothing could
// compile, through no fault of the effect.
bool CompileApart(State& s, const std::string& source, const std::string& name, CompiledEffect& out,
                  std::string& errors, IncludeList& includes, bool& blameless)
{
    const EffectCompileOptions& o = s.Options;
    if (!s.Helper)
        s.Helper = MakeHelper(o);
    std::string attempt;
    // Starts counted before and after, so only those during this compile are added.
    int starts = s.Helper->Starts();
    bool ok = s.Helper->Compile(source, name, out, attempt, o.StepTimeLimitMs, o.StartTimeLimitMs);
    s.Counts.HelperStarts += s.Helper->Starts() - starts;
    // Switches only once: a copy that becomes unusable is never replaced.
    if (!ok && s.Helper->Unusable() && !s.Helper->IsCopy())
    {
        // The attempt names paths: their control characters shown as escapes.
        std::fprintf(stderr, "tarnwick_fxc cannot be used, effects are compiled in a copy of the program: %s",
                     ToUtf8(VisibleText(WidenBytes(attempt))).c_str());
        s.Helper = std::make_unique<EffectCompilerProcess>(std::vector<std::string>{}, Bytes(o.MemoryLimitMb));
        attempt.clear();
        ok = s.Helper->Compile(source, name, out, attempt, o.StepTimeLimitMs, o.StartTimeLimitMs);
        // The new process started from zero, so all its starts belong to this attempt.
        s.Counts.HelperStarts += s.Helper->Starts();
    }
    errors += attempt;
    // On failure the helper's own record of the files it read is used, so a remembered failure is
    // dropped once one of them changes.
    includes = ok ? out.Includes : s.Helper->Included();
    // Such failures are not remembered, so the next call tries again.
    blameless = !ok && s.Helper->Unusable();
    return ok;
}
}

std::string EffectCompilation::HelperProblem(const std::string& path)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? path + " was not found"
                                                   : path + " cannot be reached (" + std::strerror(errno) + ")";
    if (S_ISDIR(info.st_mode))
        return path + " is a folder, not the compiler helper";
    if (!S_ISREG(info.st_mode))
        return path + " is not a regular file";
    if (::access(path.c_str(), X_OK) != 0)
        return path + " is there but not executable (" + std::strerror(errno) + ")";
    return {};
}

std::vector<std::string> EffectCompilation::DefaultHelperCommand()
{
    // The helper beside the program is preferred, then the build-time path when one is defined.
    if (const std::string path = BesideTheProgram(); !path.empty() && Executable(path))
        return {path};
#ifdef TARNWICK_FXC_BUILD_PATH
    if (Executable(TARNWICK_FXC_BUILD_PATH))
        return {TARNWICK_FXC_BUILD_PATH};
#endif
    return {};
}

EffectCompileOptions EffectCompilation::Options()
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.Lock);
    return s.Options;
}

void EffectCompilation::SetOptions(const EffectCompileOptions& options)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.Lock);
    s.Options = options;
    // The next compile makes a helper with the new command and limits; remembered failures may not
    // hold under new options.
    s.Helper.reset();
    s.Failures.clear();
}

EffectCompileCounts EffectCompilation::Counts()
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.Lock);
    EffectCompileCounts counts = s.Counts;
    return counts;
}

void EffectCompilation::StopHelper()
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.Lock);
    if (s.Helper)
        s.Helper->Stop();
}

bool EffectCompilation::Compile(const std::string& source, const std::string& name, CompiledEffect& out,
                                std::string& errors, const EffectBuildStep& build)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.Lock);
    const EffectCompileOptions& o = s.Options;
    // An empty CacheFolder takes the default, which can itself be empty and then turns the cache
    // off.
    const EffectCache cache(o.CacheFolder.empty() ? EffectCache::DefaultFolder() : o.CacheFolder);
    const std::string key = EffectCache::Key(name, source);
    // Every material and every load of a file that cannot compile would
    // otherwise pay for the whole attempt again.
    if (auto known = s.Failures.find(key); known != s.Failures.end())
    {
        // While its includes are unchanged a known failure returns its old messages without
        // compiling; otherwise it is forgotten and compiled again.
        if (EffectCache::IncludesUnchanged(known->second.Includes))
        {
            ++s.Counts.KnownFailures;
            errors += known->second.Errors;
            return false;
        }
        s.Failures.erase(known);
    }
    if (o.Cached && cache.Load(key, out))
    {
        ++s.Counts.CacheHits;
        // Messages from building a cached result are dropped; if it fails, the fresh compile runs
        // the build again and reports them then.
        std::string ignored;
        if (!build || build(out, ignored))
            return true;
        // Damaged in a way its hash cannot show, or made for another driver:
        // made afresh from the source.
        cache.Remove(key);
        ++s.Counts.DroppedEntries;
    }
    ++s.Counts.Compiles;
    // Marks where this attempt's messages begin, so the failure memory keeps only them.
    const std::size_t start = errors.size();
    IncludeList includes;
    bool blameless = false;
    bool ok = false;
    if (o.Isolated)
        ok = CompileApart(s, source, name, out, errors, includes, blameless);
    else
    {
        ok = EffectCompiler::Compile(source, name, out, errors);
        includes = out.Includes;
    }
    // A failed build step counts as a failed compile and is remembered like one.
    if (ok && build)
        ok = build(out, errors);
    if (!ok)
    {
        if (!blameless)
            s.Failures[key] = {errors.substr(start), std::move(includes)};
        return false;
    }
    // Reached only after building succeeded, so a result the build refuses is never stored.
    if (o.Cached)
        cache.Store(key, out); // a cache that cannot be written only costs time
    return true;
}

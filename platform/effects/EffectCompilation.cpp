#include "platform/effects/EffectCompilation.h"

#include "platform/effects/EffectCache.h"
#include "platform/effects/EffectCompiler.h"
#include "platform/effects/EffectCompilerProcess.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace
{
struct State
{
    std::mutex Lock;
    EffectCompileOptions Options;
    EffectCompileCounts Counts;
    std::unique_ptr<EffectCompilerProcess> Helper;
    bool WarnedNoHelper = false;
};

State& Shared()
{
    static State state;
    return state;
}

bool Executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }
}

std::vector<std::string> EffectCompilation::DefaultHelperCommand()
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0)
    {
        std::string path(self, static_cast<std::size_t>(n));
        path = path.substr(0, path.find_last_of('/') + 1) + "tarnwick_fxc";
        if (Executable(path))
            return {path};
    }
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
    s.Helper.reset();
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
                                std::string& errors)
{
    State& s = Shared();
    std::lock_guard<std::mutex> lock(s.Lock);
    const EffectCompileOptions& o = s.Options;
    const EffectCache cache(o.CacheFolder.empty() ? EffectCache::DefaultFolder() : o.CacheFolder);
    std::string key;
    if (o.Cached)
    {
        key = EffectCache::Key(name, source);
        if (cache.Load(key, out))
        {
            ++s.Counts.CacheHits;
            return true;
        }
    }
    ++s.Counts.Compiles;
    bool ok = false;
    if (o.Isolated && !s.Helper)
    {
        std::vector<std::string> command = o.HelperCommand.empty() ? DefaultHelperCommand() : o.HelperCommand;
        if (!command.empty())
            s.Helper = std::make_unique<EffectCompilerProcess>(command);
        else if (!s.WarnedNoHelper)
        {
            s.WarnedNoHelper = true;
            std::fprintf(stderr, "tarnwick_fxc was not found beside the program: effects are compiled in the "
                                 "program itself, where a crash of the shader compiler ends it\n");
        }
    }
    if (o.Isolated && s.Helper)
    {
        const int starts = s.Helper->Starts();
        ok = s.Helper->Compile(source, name, out, errors, o.StepTimeLimitMs);
        s.Counts.HelperStarts += s.Helper->Starts() - starts;
    }
    else
        ok = EffectCompiler::Compile(source, name, out, errors);
    if (ok && o.Cached)
        cache.Store(key, out); // a cache that cannot be written only costs time
    return ok;
}

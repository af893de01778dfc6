#pragma once
#include "platform/effects/CompiledEffect.h"

#include <functional>
#include <string>

// How effects are compiled, for the whole process.
struct EffectCompileOptions
{
    // The shader compilers run in a helper process, so that a crash, a hang
    // or a runaway of memory inside them fails one effect instead of ending
    // the program; without the helper, in a copy of the program. Not
    // isolated: in this process, with no limit (for measurements).
    bool Isolated = true;
    bool Cached = true;
    std::string CacheFolder; // empty: EffectCache::DefaultFolder()
    // The helper and its arguments; empty: tarnwick_fxc beside the program
    // (or where the build put it).
    std::vector<std::string> HelperCommand;
    // Per step (reading the effect, each shader); the largest shipped effect
    // needs a few milliseconds for all of its steps.
    int StepTimeLimitMs = 5000;
    // For a started helper to say it is ready; one that does not is taken
    // for a helper that cannot run.
    int StartTimeLimitMs = 10000;
    // What the compiling process may take for one effect beyond what it
    // holds already; the shipped effects need 8 MB, 80 MB under
    // AddressSanitizer.
    int MemoryLimitMb = 512;
};

struct EffectCompileCounts
{
    int CacheHits = 0;
    int Compiles = 0; // effects compiled (successfully or not)
    int HelperStarts = 0;
    int KnownFailures = 0;  // answered with the errors of an earlier attempt at the same text
    int DroppedEntries = 0; // cache entries that did not build here
};

// Makes the objects of a compiled effect; false, with messages, when it
// cannot (a program that does not link on this driver).
using EffectBuildStep = std::function<bool(const CompiledEffect& compiled, std::string& errors)>;

// Compiles effect text: from the disk cache when it holds this text, else in
// the helper process, storing what compiled and built for next time. A text
// that failed fails again at once with the same messages, until it or one
// of its includes changes.
class EffectCompilation
{
public:
    // build, when given, runs on the result: an entry of the cache that does
    // not build is dropped and the source compiled again, once.
    static bool Compile(const std::string& source, const std::string& name, CompiledEffect& out, std::string& errors,
                        const EffectBuildStep& build = {});
    // Set before effects are loaded; changing them ends the helper and
    // forgets the failures.
    static EffectCompileOptions Options();
    static void SetOptions(const EffectCompileOptions& options);
    static EffectCompileCounts Counts();
    static std::vector<std::string> DefaultHelperCommand();
    // Why the helper at path cannot be started ("PATH was not found",
    // "PATH is there but not executable (...)"); empty when it can.
    static std::string HelperProblem(const std::string& path);
    // Ends the helper process; the next compile starts one again.
    static void StopHelper();
};

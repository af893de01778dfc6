#pragma once
#include "platform/effects/CompiledEffect.h"

#include <string>

// How effects are compiled, for the whole process.
struct EffectCompileOptions
{
    // The shader compilers run in a helper process, so that a crash or a hang
    // inside them fails one effect instead of ending the program.
    bool Isolated = true;
    bool Cached = true;
    std::string CacheFolder; // empty: EffectCache::DefaultFolder()
    // The helper and its arguments; empty: tarnwick_fxc beside the program
    // (or where the build put it).
    std::vector<std::string> HelperCommand;
    int StepTimeLimitMs = 20000; // per shader
};

struct EffectCompileCounts
{
    int CacheHits = 0;
    int Compiles = 0; // effects compiled (successfully or not)
    int HelperStarts = 0;
};

// Compiles effect text: from the disk cache when it holds this text, else in
// the helper process (in this one when there is no helper), storing what
// compiled for next time.
class EffectCompilation
{
public:
    static bool Compile(const std::string& source, const std::string& name, CompiledEffect& out, std::string& errors);
    // Set before effects are loaded; changing them ends the helper.
    static EffectCompileOptions Options();
    static void SetOptions(const EffectCompileOptions& options);
    static EffectCompileCounts Counts();
    static std::vector<std::string> DefaultHelperCommand();
    // Ends the helper process; the next compile starts one again.
    static void StopHelper();
};

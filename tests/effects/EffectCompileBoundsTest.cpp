// Effects that cannot be compiled in bounds: include loops, special files,
// macros that double, a helper that cannot run, cache entries that do not
// build. Each fails once with a message that names the effect and the cause,
// is not compiled again while its text and includes stay the same, and the
// program goes on.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectCache.h"
#include "platform/effects/EffectCompilation.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/TempFolder.h"

#include <epoxy/gl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

// Minimal effect with one vertex shader and a technique T of one pass. It is appended to test
// sources so that only the part under test can fail, and it is written as next.fx to show the
// compiler still works afterwards.
const char* kTechnique = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n"
                         "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";

// A green full-screen quad.
const char* kGreen = R"(
float4 gColor = float4(0, 1, 0, 1);
float4 QuadVS(uint id : SV_VertexID) : SV_POSITION
{
    return float4((id & 1) ? 1 : -1, (id & 2) ? -1 : 1, 0.5, 1);
}
float4 ColorPS(float4 p : SV_POSITION) : SV_TARGET { return gColor; }
RasterizerState NoCull { CullMode = NONE; };
technique11 T { pass { SetRasterizerState(NoCull);
    SetVertexShader(CompileShader(vs_4_0, QuadVS())); SetPixelShader(CompileShader(ps_4_0, ColorPS())); } }
)";

// Each A<i> expands to two copies of A<i-1>, so A1 is "1+ 1+", A2 has four "1+" and A40 has 2^40.
// The file stays a few kilobytes, but expanding it cannot finish within any time or memory limit.
std::string MacroBomb()
{
    std::string text = "#define A0 1+\n";
    for (int i = 1; i <= 40; ++i)
        text += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    // The trailing 1 closes the last "1+" so the expression is complete; kTechnique follows so the
    // effect would otherwise be valid.
    return text + "static const float kBomb = A40 1;\n" + kTechnique;
}

// Compile options are read and written through static EffectCompilation calls. SetUp therefore
// saves them and points the cache at this test's folder, and TearDown puts the saved options back
// so no test leaks its limits or helper into the next.
class EffectCompileBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no case runs without a GL context.
        ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
        m_Saved = EffectCompilation::Options();
        EffectCompileOptions options = m_Saved;
        // A per-test cache folder keeps entries and remembered failures from other tests out of
        // the compile counts checked here.
        options.CacheFolder = m_Folder.File("cache");
        EffectCompilation::SetOptions(options);
    }
    void TearDown() override { EffectCompilation::SetOptions(m_Saved); }

    // Read-modify-write, so each change stacks on the current options and keeps the cache folder
    // set in SetUp.
    void Use(const std::function<void(EffectCompileOptions&)>& change)
    {
        EffectCompileOptions options = EffectCompilation::Options();
        change(options);
        EffectCompilation::SetOptions(options);
    }
    std::string Path(const std::string& name) const { return m_Folder.File(name); }
    // The messages are cleared first so fragments from an earlier load cannot match. The EXPECT
    // checks that a success HRESULT comes exactly with a non-null effect, and the returned pointer
    // owns the effect.
    std::unique_ptr<Effect> Load(const std::string& path, std::string& errors)
    {
        Effect* raw = nullptr;
        errors.clear();
        const HRESULT hr = Effect::CreateFromFile(fs::path(path).wstring(), nullptr, &raw, &errors);
        EXPECT_EQ(SUCCEEDED(hr), raw != nullptr) << path;
        return std::unique_ptr<Effect>(raw);
    }
    // Loads the file, which must fail with each fragment in its messages.
    void ExpectFailure(const std::string& path, const std::vector<std::string>& fragments)
    {
        std::string errors;
        EXPECT_FALSE(Load(path, errors)) << path;
        // Each fragment only has to appear somewhere in the messages, in any order.
        for (const std::string& fragment : fragments)
            EXPECT_NE(errors.find(fragment), std::string::npos) << "'" << fragment << "' in:\n" << errors;
    }
    // Loading a fresh valid effect after the failures shows the compiler is still usable.
    void ExpectNextEffectCompiles(const std::string& after)
    {
        ASSERT_TRUE(m_Folder.Write("next.fx", kTechnique));
        std::string errors;
        EXPECT_TRUE(Load(Path("next.fx"), errors)) << "after " << after << ":\n" << errors;
    }
    // Counts only real compilations: a load answered from a remembered failure or the cache leaves
    // it unchanged.
    static int Compiles() { return EffectCompilation::Counts().Compiles; }

    TempFolder m_Folder;
    EffectCompileOptions m_Saved;
};

TEST_F(EffectCompileBoundsTest, AnIncludeLoopFailsNamingTheInclude)
{
    // In the second case b.fxh spells "./a.fxh", yet the message names Path("a.fxh") at both ends,
    // so loops are found on resolved paths. In the fourth case the guards stop the mutual
    // includes, so the effect must compile.
    const struct
    {
        const char* What;
        std::vector<std::pair<const char*, std::string>> Files;
        std::string Fragment; // empty: the effect compiles
    } cases[] = {
        {"the effect includes itself",
         {{"effect.fx", "#include \"effect.fx\"\n" + std::string(kTechnique)}},
         "include loop: '" + Path("effect.fx") + "' includes itself"},
        {"two headers include each other",
         {{"a.fxh", "#include \"b.fxh\"\n"},
          {"b.fxh", "#include \"./a.fxh\"\n"},
          {"effect.fx", "#include \"a.fxh\"\n" + std::string(kTechnique)}},
         "include loop: '" + Path("a.fxh") + "' -> '" + Path("b.fxh") + "' -> '" + Path("a.fxh") + "'"},
        {"a header includes itself twice",
         {{"twice.fxh", "#include \"twice.fxh\"\n#include \"twice.fxh\"\n"},
          {"effect.fx", "#include \"twice.fxh\"\n" + std::string(kTechnique)}},
         "include loop: '" + Path("twice.fxh") + "' includes itself"},
        {"guarded headers include each other",
         {{"g1.fxh", "#ifndef G1\n#define G1\n#include \"g2.fxh\"\n#endif\n"},
          {"g2.fxh", "#ifndef G2\n#define G2\n#include \"g1.fxh\"\n#endif\n"},
          {"effect.fx", "#include \"g1.fxh\"\n#include \"g2.fxh\"\n" + std::string(kTechnique)}},
         ""},
    };
    // All cases share m_Folder and overwrite effect.fx. Headers left by earlier cases stay on
    // disk, but later effects do not include them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        for (const auto& [name, text] : c.Files)
            ASSERT_TRUE(m_Folder.Write(name, text));
        std::string errors;
        // Loaded or not, the effect goes out of scope at once; only the outcome and the messages
        // matter here.
        const bool loaded = Load(Path("effect.fx"), errors) != nullptr;
        if (c.Fragment.empty())
            EXPECT_TRUE(loaded) << errors;
        else
        {
            EXPECT_FALSE(loaded);
            EXPECT_NE(errors.find(c.Fragment), std::string::npos) << errors;
        }
    }
    // Runs after every case, so a loop that left the compiler stuck would fail here.
    ExpectNextEffectCompiles("the loops");
}

// Each header includes the next one twice: a fault met on every way down is
// one line, however many ways lead to it (2^40 for the deepest diamond).
TEST_F(EffectCompileBoundsTest, AnIncludeDiamondTellsEachFaultOnce)
{
    // With depth 40, d0..d39 each include the next header twice and d40 is empty, so both the
    // 32-level nesting limit and the 1024-include limit are reached. With depth 8 the missing
    // header is reached by 2^8 = 256 paths, and each cause must still be one line.
    const struct
    {
        const char* What;
        int Depth;
        const char* Bottom; // the last header's text
        std::vector<std::string> Fragments;
    } cases[] = {
        {"40 deep", 40, "", {"includes nested more than 32 deep", "more than 1024 includes"}},
        {"8 deep over a missing header", 8, "#include \"absent.fxh\"\n", {"absent.fxh"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        // A local folder per case, so the 41 headers of one case never mix with the other's or
        // with m_Folder.
        TempFolder folder;
        for (int i = 0; i < c.Depth; ++i)
        {
            const std::string next = "#include \"d" + std::to_string(i + 1) + ".fxh\"\n";
            ASSERT_TRUE(folder.Write("d" + std::to_string(i) + ".fxh", next + next));
        }
        // The bottom header is written even when empty, so every include above it resolves.
        ASSERT_TRUE(folder.Write("d" + std::to_string(c.Depth) + ".fxh", c.Bottom));
        ASSERT_TRUE(folder.Write("effect.fx", "#include \"d0.fxh\"\n" + std::string(kTechnique)));
        std::string errors;
        EXPECT_FALSE(Load(folder.File("effect.fx"), errors));
        std::vector<std::string> lines;
        // Splits the messages on newlines. A last line without a newline is kept, and a trailing
        // newline adds no empty line because the loop stops once at reaches the size; no messages
        // give no lines.
        for (std::size_t at = 0, end; at < errors.size(); at = end + 1)
        {
            end = errors.find('\n', at);
            end = end == std::string::npos ? errors.size() : end;
            lines.push_back(errors.substr(at, end - at));
        }
        for (const std::string& fragment : c.Fragments)
        {
            // Counts lines, not occurrences, so one line may hold the fragment more than once but
            // no second line may.
            std::size_t with = 0;
            for (const std::string& line : lines)
                with += line.find(fragment) != std::string::npos ? 1 : 0;
            EXPECT_EQ(with, 1u) << "'" << fragment << "' in:\n" << errors;
        }
        // Allows two lines besides the fragments' own; a line per path would exceed this by far.
        EXPECT_LE(lines.size(), c.Fragments.size() + 2) << errors;
    }
    ExpectNextEffectCompiles("the diamonds");
}

TEST_F(EffectCompileBoundsTest, SpecialFilesAreRefusedAsEffectsAndAsIncludes)
{
    // A FIFO with no writer would block a plain read, so the loader has to refuse it by type
    // before reading. mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(Path("fifo.fxh").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("fifo.fx").c_str(), 0600), 0);
    // The links carry ordinary-looking names but point at a character device, so the check must
    // apply to the link's target.
    fs::create_symlink("/dev/zero", Path("zero.fxh"));
    fs::create_symlink("/dev/zero", Path("zero.fx"));
    // When Include is null, the effect file itself is special, and the message gains the "the
    // effect file cannot be loaded" part.
    const struct
    {
        const char* Include; // null: the effect itself is the special file
        const char* Effect;
        std::string Fragment;
    } cases[] = {
        {"fifo.fxh", "effect.fx", Path("fifo.fxh") + ": not a regular file (a FIFO)"},
        {"zero.fxh", "effect.fx", Path("zero.fxh") + ": not a regular file (a character device)"},
        {"/dev/zero", "effect.fx", "/dev/zero: not a regular file (a character device)"},
        {nullptr, "fifo.fx",
         Path("fifo.fx") + ": error: the effect file cannot be loaded: not a regular file (a FIFO)"},
        {nullptr, "zero.fx",
         Path("zero.fx") + ": error: the effect file cannot be loaded: not a regular file (a character device)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Fragment);
        // Only include cases rewrite effect.fx; the special-file cases load fifo.fx or zero.fx
        // directly.
        if (c.Include)
        {
            ASSERT_TRUE(m_Folder.Write(c.Effect, "#include \"" + std::string(c.Include) + "\"\n" + kTechnique));
        }
        ExpectFailure(Path(c.Effect), {c.Fragment});
    }
    ExpectNextEffectCompiles("the special files");
}

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's allocator ends the process itself at the limit.
const char* kOutOfMemory = "while reading the effect";
#else
// Without the sanitizer the whole cause is checked, including the stated 16 MB limit.
const char* kOutOfMemory = "ran out of memory (its limit is 16 MB) while reading the effect";
#endif

// The helper, a helper that is missing (a copy of the program compiles),
// and a memory limit below what the expansion needs.
TEST_F(EffectCompileBoundsTest, AMacroThatDoublesIsStoppedOnceWithAndWithoutTheHelper)
{
    ASSERT_TRUE(m_Folder.Write("bomb.fx", MacroBomb()));
    // The cases are: the default helper; a helper path that does not exist, so the copy of the
    // program compiles; and a 16 MB memory limit with a 120 s step limit, so memory runs out
    // before time does.
    const struct
    {
        const char* What;
        std::vector<std::string> Helper;
        int StepLimitMs;
        int MemoryLimitMb;
        const char* Cause;
    } cases[] = {
        {"the helper", {}, 1000, 1024, "did not finish within 1 s while reading the effect"},
        {"no helper", {Path("absent/tarnwick_fxc")}, 1000, 1024, "did not finish within 1 s while reading the effect"},
        {"a memory limit", {}, 120000, 16, kOutOfMemory},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        Use(
            [&](EffectCompileOptions& o)
            {
                o.HelperCommand = c.Helper;
                o.StepTimeLimitMs = c.StepLimitMs;
                o.MemoryLimitMb = c.MemoryLimitMb;
            });
        // Snapshot taken after the options change, so only the two loads below are counted.
        const int compiles = Compiles();
        // The first load compiles and fails, and its message names the effect and the compiler.
        // The second load must give the same cause without compiling again, hence exactly one more
        // compile.
        ExpectFailure(Path("bomb.fx"), {Path("bomb.fx") + ": error: the shader compiler ", c.Cause});
        ExpectFailure(Path("bomb.fx"), {c.Cause});
        EXPECT_EQ(Compiles(), compiles + 1) << "the second load knows the failure";
        // The comma operator runs both steps: the options go back to defaults, then the cache
        // folder is set again, so the next effect compiles under the normal limits.
        Use([&](EffectCompileOptions& o) { o = EffectCompileOptions{}, o.CacheFolder = m_Folder.File("cache"); });
        ExpectNextEffectCompiles(c.What);
    }
}

TEST_F(EffectCompileBoundsTest, AFailedEffectCompilesAgainOnlyWhenItOrAnIncludeChanges)
{
    // The misspelled type only matters once preprocessing succeeds; until later.fxh exists, the
    // missing include is the error.
    ASSERT_TRUE(m_Folder.Write("part.fxh", "#define SCALE flaot(2)\n"));
    ASSERT_TRUE(m_Folder.Write("effect.fx",
                               "#include \"part.fxh\"\n#include \"later.fxh\"\n"
                               "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, SCALE); }\n"
                               "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n"));
    const std::string effect = Path("effect.fx");
    const int compiles = Compiles();
    // The first load compiles and fails on the missing include; the second is answered from the
    // remembered failure.
    ExpectFailure(effect, {"later.fxh"});
    ExpectFailure(effect, {"later.fxh"});
    EXPECT_EQ(Compiles(), compiles + 1) << "the same text fails at once";

    // A missing include that now exists counts as a change. The effect compiles again and now
    // fails on the misspelling, once for both loads.
    ASSERT_TRUE(m_Folder.Write("later.fxh", "// now here\n"));
    ExpectFailure(effect, {"flaot"});
    ExpectFailure(effect, {"flaot"});
    EXPECT_EQ(Compiles(), compiles + 2) << "a missing include that appeared";

    // Editing an included header also triggers a compile, and this time it succeeds: three
    // compiles in all.
    ASSERT_TRUE(m_Folder.Write("part.fxh", "#define SCALE float(2)\n"));
    std::string errors;
    EXPECT_TRUE(Load(effect, errors)) << errors;
    EXPECT_EQ(Compiles(), compiles + 3) << "a changed include";
}

// A helper whose binary cannot run is as good as none: a copy of the
// program takes over once, and every effect loads.
TEST_F(EffectCompileBoundsTest, AHelperThatCannotRunLeavesTheCopyOfTheProgramToCompile)
{
    // Starts counts the helper when it starts and the copy that takes over. "exit 127" starts the
    // helper and then the copy, giving 2. A missing binary never starts, so only the copy counts,
    // giving 1. "sleep 30" starts but never gets ready, so the copy follows after the start limit,
    // giving 2. In each sh -c command the trailing "sh" is $0.
    const struct
    {
        const char* What;
        std::vector<std::string> Helper;
        int Starts; // the helper's, if it started, and the copy's
    } cases[] = {
        {"exits at once", {"/bin/sh", "-c", "exit 127", "sh"}, 2},
        {"cannot be started", {Path("absent/tarnwick_fxc")}, 1},
        {"never says it is ready", {"/bin/sh", "-c", "exec sleep 30", "sh"}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        Use(
            [&](EffectCompileOptions& o)
            {
                o.HelperCommand = c.Helper;
                // Without the cache, each of the three effects is compiled, so each goes through
                // the helper or the copy.
                o.Cached = false;
                // Short enough that the helper that never gets ready costs
                // little; the copy that takes over starts and compiles under
                // the same limits, also on a loaded machine.
                o.StepTimeLimitMs = 10000;
                o.StartTimeLimitMs = 3000;
            });
        // Three effects are loaded, but the starts may grow only by c.Starts, so the failed helper
        // is not retried for each effect.
        const int starts = EffectCompilation::Counts().HelperStarts;
        // These paths are relative to the working folder.
        for (const char* file : {"Resources/Effects/PosNormTex3D.fx", "Resources/Effects/Post/Blur.fx",
                                 "Resources/Effects/SpriteRenderer.fx"})
        {
            std::string errors;
            EXPECT_TRUE(Load(file, errors)) << file << ":\n" << errors;
        }
        EXPECT_EQ(EffectCompilation::Counts().HelperStarts, starts + c.Starts) << "the helper is tried once";
    }
}

// An entry whose hash is right but whose GLSL does not build on this driver
// is dropped, compiled again from the source and written anew; what it
// draws is right at once.
TEST_F(EffectCompileBoundsTest, ACachedEntryThatDoesNotBuildIsReplaced)
{
    ASSERT_TRUE(m_Folder.Write("green.fx", kGreen));
    std::string errors;
    ASSERT_TRUE(Load(Path("green.fx"), errors)) << errors;
    // Opens the same folder the options point at, so this reads the entry the first load wrote.
    const EffectCache cache(m_Folder.File("cache"));
    // The key is built from the path and the text, as the loader's lookup is expected to build it;
    // otherwise the entry written below would never be found.
    const std::string key = EffectCache::Key(Path("green.fx"), kGreen);
    CompiledEffect entry;
    ASSERT_TRUE(cache.Load(key, entry));
    ASSERT_FALSE(entry.Stages.empty());
    // Only the GLSL is replaced, so the entry still matches its key but fails to build.
    for (SpirvStage& stage : entry.Stages)
        stage.Glsl = "#version 450\nthis is not GLSL\n";
    ASSERT_TRUE(cache.Store(key, entry));

    const EffectCompileCounts before = EffectCompilation::Counts();
    auto effect = Load(Path("green.fx"), errors);
    ASSERT_TRUE(effect) << errors;
    // The bad entry is dropped once and the effect compiled once from source within the same load.
    EXPECT_EQ(EffectCompilation::Counts().DroppedEntries, before.DroppedEntries + 1);
    EXPECT_EQ(Compiles(), before.Compiles + 1);
    GlTestContext& gl = TestGl();
    gl.Reset();
    gl.Clear(0, 0, 0, 0);
    ASSERT_EQ(effect->GetTechniqueByIndex(0)->GetPassByIndex(0)->Apply(0, nullptr), S_OK);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The packed pixel is R, G, B, A from high byte to low, so opaque green. Two far-apart pixels
    // show the whole quad was drawn with the rebuilt program.
    EXPECT_EQ(gl.Pixel(5, 5), 0x00FF00FFu);
    EXPECT_EQ(gl.Pixel(60, 60), 0x00FF00FFu);

    effect.reset();
    ASSERT_TRUE(Load(Path("green.fx"), errors)) << errors;
    // The reload hits the rewritten entry without compiling. CacheHits grows by two: one for the
    // bad entry found at the first reload, one for this load.
    EXPECT_EQ(Compiles(), before.Compiles + 1) << "the entry was written anew";
    EXPECT_EQ(EffectCompilation::Counts().CacheHits, before.CacheHits + 2);
}

TEST_F(EffectCompileBoundsTest, AnIncludeInOtherLetterCaseIsFoundWithAWarning)
{
    // The effect asks for Foo_VS.hlsl. With exactly one file of that name in another case it loads
    // with a warning naming both paths; with two such files or none it fails, and the message
    // names the include.
    const std::string effect = "#include \"Foo_VS.hlsl\"\nfloat gValue = VALUE;\n" + std::string(kTechnique);
    const struct
    {
        const char* What;
        std::vector<const char*> Files;
        bool Loads;
    } cases[] = {
        {"one file in other case", {"Foo_vs.hlsl"}, true},
        {"two files in other case", {"foo_vs.hlsl", "FOO_VS.HLSL"}, false},
        {"none", {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        // A fresh folder per case, so files from the earlier case cannot make the next one
        // ambiguous.
        TempFolder folder;
        for (const char* name : c.Files)
            ASSERT_TRUE(folder.Write(name, "#define VALUE 0.5\n"));
        ASSERT_TRUE(folder.Write("effect.fx", effect));
        std::string errors;
        const bool loaded = Load(folder.File("effect.fx"), errors) != nullptr;
        EXPECT_EQ(loaded, c.Loads) << errors;
        if (c.Loads)
            EXPECT_NE(errors.find(folder.File("effect.fx") + ": warning: '" + folder.File("Foo_VS.hlsl") +
                                  "' does not exist; using '" + folder.File("Foo_vs.hlsl") + "'"),
                      std::string::npos)
                << errors;
        else
            EXPECT_NE(errors.find("Foo_VS.hlsl"), std::string::npos) << errors;
    }
}

// An include is looked up beside the including file, then in the working
// folder (an effect written for a program started from its data's root);
// the including file's own folder wins when both hold the name, and the
// include bounds hold on either way.
TEST_F(EffectCompileBoundsTest, AnIncludeIsFoundBesideItsIncluderThenInTheWorkingFolder)
{
    TempFolder root;
    // The test's working folder, for its length; a helper started in it
    // compiles there, as the game's does in its own.
    struct WorkIn
    {
        explicit WorkIn(const fs::path& folder) : Saved(fs::current_path()) { fs::current_path(folder); }
        ~WorkIn()
        {
            fs::current_path(Saved);
            EffectCompilation::StopHelper();
        }
        fs::path Saved;
    } workIn(root.Path());
    // A helper already running was started in the old folder; stopping it makes the next compile
    // start one in root.
    EffectCompilation::StopHelper();
    const std::string include = "Data/Effects/IncOS/is_structs.fxh";
    ASSERT_TRUE(root.Write("Effects/effect.fx",
                           "#include \"" + include + "\"\nfloat gValue = VALUE;\n" + std::string(kTechnique)));
    // loop.fx sits in Effects, but its header exists only under root/Data, so it is found through
    // the working folder. Beside itself the header would be Data/Data/loop.fxh, which is absent,
    // so its self-include resolves to the same file again.
    ASSERT_TRUE(root.Write("Effects/loop.fx", "#include \"Data/loop.fxh\"\n" + std::string(kTechnique)));
    ASSERT_TRUE(root.Write("Data/loop.fxh", "#include \"Data/loop.fxh\"\n"));
    // The value is -1 when loading fails, so a stale value from the previous call cannot pass.
    auto valueOf = [&](float& value, std::string& errors)
    {
        auto effect = Load(root.File("Effects/effect.fx"), errors);
        value = -1;
        if (effect)
            effect->GetVariableByName("gValue")->AsScalar()->GetFloat(&value);
        return effect != nullptr;
    };
    float value = 0;
    std::string errors;
    EXPECT_FALSE(valueOf(value, errors)) << "in neither place";
    EXPECT_NE(errors.find(include), std::string::npos) << errors;

    // Only root/Data/Effects/IncOS holds the header, so VALUE comes from the working folder.
    ASSERT_TRUE(root.Write(include, "#define VALUE 0.25\n"));
    EXPECT_TRUE(valueOf(value, errors)) << errors;
    EXPECT_FLOAT_EQ(value, 0.25f) << "from the working folder";

    // Now Effects/Data/Effects/IncOS holds it too, and the copy beside the effect is used.
    ASSERT_TRUE(root.Write("Effects/" + include, "#define VALUE 0.75\n"));
    EXPECT_TRUE(valueOf(value, errors)) << errors;
    EXPECT_FLOAT_EQ(value, 0.75f) << "beside the effect, which wins";

    // A header found in the working folder that includes itself.
    ExpectFailure(root.File("Effects/loop.fx"), {"include loop: 'Data/loop.fxh' includes itself"});
}

// The warning comes with every load, from the cache too, and the file in
// the exact case takes over once it exists.
TEST_F(EffectCompileBoundsTest, AnIncludeInOtherLetterCaseYieldsToTheExactName)
{
    // Only value.fxh exists while the effect includes Value.fxh, so the lookup in another letter
    // case is what finds it.
    ASSERT_TRUE(m_Folder.Write("value.fxh", "#define VALUE 0.5\n"));
    ASSERT_TRUE(
        m_Folder.Write("effect.fx", "#include \"Value.fxh\"\nfloat gValue = VALUE;\n" + std::string(kTechnique)));
    std::string errors;
    ASSERT_TRUE(Load(Path("effect.fx"), errors));
    EXPECT_NE(errors.find("warning"), std::string::npos) << errors;
    const int compiles = Compiles();
    ASSERT_TRUE(Load(Path("effect.fx"), errors));
    // The second load comes from the cache, yet it still gives the warning.
    EXPECT_EQ(Compiles(), compiles) << "from the cache";
    EXPECT_NE(errors.find("warning"), std::string::npos) << errors;

    // Once the exact name exists, the effect compiles again, uses the new file (0.25, not 0.5) and
    // gives no messages.
    ASSERT_TRUE(m_Folder.Write("Value.fxh", "#define VALUE 0.25\n"));
    auto effect = Load(Path("effect.fx"), errors);
    ASSERT_TRUE(effect) << errors;
    EXPECT_EQ(Compiles(), compiles + 1);
    // Load cleared the messages first, so an empty string means this load gave none.
    EXPECT_EQ(errors, "");
    float value = 0;
    effect->GetVariableByName("gValue")->AsScalar()->GetFloat(&value);
    EXPECT_FLOAT_EQ(value, 0.25f);
}
}

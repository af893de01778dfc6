// The disk cache of compiled effects: a hit needs no compile, a changed
// include recompiles, a damaged entry is rewritten, and a cache folder that
// cannot be written only costs compiles.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectArchive.h"
#include "platform/effects/EffectCache.h"
#include "platform/effects/EffectCompilation.h"
#include "platform/effects/EffectCompiler.h"
#include "platform/effects/EffectCompilerProcess.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "tests/effects/GlTestContext.h"
#include "tests/effects/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The effect takes its scalar from an include, so rewriting value.fxh changes the compiled gValue
// without touching effect.fx; LoadValue reads that number back to tell which compile was served.
const char* kEffect = "#include \"value.fxh\"\n"
                      "float gValue = VALUE;\n"
                      "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p * gValue, 1); }\n"
                      "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";

class EffectCacheTest : public ::testing::Test
{
protected:
    // Each test gets a cache folder of its own inside the test folder, set through the global
    // compile options; the previous options are kept so TearDown can put them back for later
    // tests.
    void SetUp() override
    {
        ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
        fs::create_directories(m_Folder.Path() / "cache");
        m_Saved = EffectCompilation::Options();
        EffectCompileOptions options = m_Saved;
        options.CacheFolder = (m_Folder.Path() / "cache").string();
        EffectCompilation::SetOptions(options);
        // value.fxh starts at 0.25, the value each test expects on its first load.
        m_Effect = Write("effect.fx", kEffect);
        Write("value.fxh", "#define VALUE 0.25\n");
    }
    void TearDown() override { EffectCompilation::SetOptions(m_Saved); }
    fs::path Write(const std::string& name, const std::string& text) { return m_Folder.Write(name, text); }
    // Loads the effect; the value it was compiled with, -1 when it failed.
    float LoadValue()
    {
        Effect* raw = nullptr;
        std::string errors;
        // A failed load fails here and also returns -1, so a caller comparing against 0.25 or 0.5
        // fails as well.
        EXPECT_EQ(Effect::CreateFromFile(m_Effect.wstring(), nullptr, &raw, &errors), S_OK) << errors;
        std::unique_ptr<Effect> effect(raw);
        float value = -1;
        if (effect)
            effect->GetVariableByName("gValue")->AsScalar()->GetFloat(&value);
        return value;
    }
    // The path the cache would use for effect.fx, found from the file's path and its current text
    // through a fresh EffectCache over the same folder; only effect.fx's own text goes into this
    // key, not value.fxh.
    fs::path Entry() const
    {
        std::ifstream in(m_Effect, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return EffectCache((m_Folder.Path() / "cache").string())
            .PathOf(EffectCache::Key(m_Effect.string(), text.str()));
    }
    // Each test reads these before acting and checks only the change, so loads made earlier in the
    // process do not matter.
    static int Compiles() { return EffectCompilation::Counts().Compiles; }
    static int Hits() { return EffectCompilation::Counts().CacheHits; }

    TestFolder m_Folder{"effect_cache"};
    fs::path m_Effect;
    EffectCompileOptions m_Saved;
};

TEST_F(EffectCacheTest, AHitNeedsNoCompileAndAChangedIncludeRecompiles)
{
    const int compiles = Compiles(), hits = Hits();
    EXPECT_FLOAT_EQ(LoadValue(), 0.25f);
    EXPECT_EQ(Compiles(), compiles + 1);
    // The first load must have left an entry at the expected path, or the next load could not be a
    // hit.
    ASSERT_TRUE(fs::exists(Entry()));
    EXPECT_FLOAT_EQ(LoadValue(), 0.25f);
    EXPECT_EQ(Compiles(), compiles + 1) << "the second load comes from the cache";
    EXPECT_EQ(Hits(), hits + 1);

    // Only the include changes: effect.fx's text, and so Entry(), stay the same, yet the next load
    // must compile again and give 0.5.
    Write("value.fxh", "#define VALUE 0.5\n");
    EXPECT_FLOAT_EQ(LoadValue(), 0.5f);
    EXPECT_EQ(Compiles(), compiles + 2) << "the include changed";
    EXPECT_FLOAT_EQ(LoadValue(), 0.5f);
    EXPECT_EQ(Compiles(), compiles + 2);

    // With the include gone the load must fail with value.fxh named in the errors rather than be
    // served the earlier entry.
    fs::remove(m_Folder.Path() / "value.fxh");
    Effect* raw = nullptr;
    std::string errors;
    EXPECT_TRUE(FAILED(Effect::CreateFromFile(m_Effect.wstring(), nullptr, &raw, &errors))) << "the include is gone";
    EXPECT_NE(errors.find("value.fxh"), std::string::npos) << errors;
}

TEST_F(EffectCacheTest, ADamagedEntryIsIgnoredAndRewritten)
{
    // Each case damages a copy of a good entry in a different way; the flip XORs a nonzero mask
    // and the header case swaps 'a' and 'b', so the byte always differs from the original.
    const struct
    {
        const char* What;
        std::function<void(std::string&)> Damage;
    } cases[] = {
        {"a flipped byte in the payload", [](std::string& s) { s[s.size() - 10] ^= 0x5A; }},
        {"cut short", [](std::string& s) { s.resize(s.size() / 2); }},
        {"empty", [](std::string& s) { s.clear(); }},
        {"another entry's header", [](std::string& s) { s[30] = s[30] == 'a' ? 'b' : 'a'; }},
        {"garbage", [](std::string& s) { s.assign(4096, '\xff'); }},
    };
    // The first load writes the good entry that every case starts from.
    EXPECT_FLOAT_EQ(LoadValue(), 0.25f);
    const fs::path entry = Entry();
    std::string good;
    {
        std::ifstream in(entry, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        good = text.str();
    }
    ASSERT_FALSE(good.empty());
    for (const auto& c : cases)
    {
        std::string damaged = good;
        c.Damage(damaged);
        {
            std::ofstream out(entry, std::ios::binary | std::ios::trunc);
            out << damaged;
            out.close();
            // Checked after close so a failed flush also stops the case.
            ASSERT_TRUE(out.good()) << c.What;
        }
        const int compiles = Compiles();
        EXPECT_FLOAT_EQ(LoadValue(), 0.25f) << c.What;
        // A damaged entry must not be served: the load compiles again and still yields 0.25.
        EXPECT_EQ(Compiles(), compiles + 1) << c.What << ": the entry is not trusted";
        std::ifstream in(entry, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The new compile must leave the same bytes as the first, so the entry is rewritten and
        // the compile gives the same output on each run.
        EXPECT_EQ(text.str(), good) << c.What << ": the entry is written anew";
    }
}

TEST_F(EffectCacheTest, AnUnwritableCacheFolderOnlyCostsCompiles)
{
    // A folder that cannot be made: its parent is a file.
    Write("not_a_folder", "x");
    EffectCompileOptions options = EffectCompilation::Options();
    options.CacheFolder = (m_Folder.Path() / "not_a_folder" / "tarnwick").string();
    EffectCompilation::SetOptions(options);
    const int compiles = Compiles();
    EXPECT_FLOAT_EQ(LoadValue(), 0.25f);
    EXPECT_FLOAT_EQ(LoadValue(), 0.25f);
    // Neither load finds an entry, so each one compiles, yet both still succeed with 0.25.
    EXPECT_EQ(Compiles(), compiles + 2);
}

// What the helper process hands back is what this process would have made.
TEST_F(EffectCacheTest, TheHelperCompilesEveryShippedEffectAsThisProcessDoes)
{
    // An empty command means no helper program was found.
    const std::vector<std::string> helper = EffectCompilation::DefaultHelperCommand();
    ASSERT_FALSE(helper.empty()) << "tarnwick_fxc not found";
    EffectCompilerProcess process(helper);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator("Resources/Effects"))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".fx")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string name = entry.path().string();
        CompiledEffect here, there;
        std::string errors;
        ASSERT_TRUE(EffectCompiler::Compile(text.str(), name, here, errors)) << errors;
        ASSERT_TRUE(process.Compile(text.str(), name, there, errors, 20000, 20000)) << errors;
        // The two results are compared as the bytes EffectArchive::Write makes of each.
        EXPECT_EQ(EffectArchive::Write(here), EffectArchive::Write(there)) << name;
        ++files;
    }
    EXPECT_GT(files, 0);
    // Every file goes to the same process; a restart between requests would raise this count.
    EXPECT_EQ(process.Starts(), 1) << "one helper process serves every request";
}

TEST_F(EffectCacheTest, TheFolderFollowsXdgCacheHomeElseHome)
{
    // Both variables are saved, with an absent HOME remembered as absent, so they can be put back
    // after the cases.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("XDG_CACHE_HOME", "/x/cache", 1);
    EXPECT_EQ(EffectCache::DefaultFolder(), "/x/cache/tarnwick");
    // A relative XDG_CACHE_HOME is not used; the folder falls back to HOME's .cache.
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(EffectCache::DefaultFolder(), "/home/someone/.cache/tarnwick");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(EffectCache::DefaultFolder(), "/home/someone/.cache/tarnwick");
    setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}
}

// Why a helper cannot be started says what is wrong with the file there: one
// that is there but may not be run is no missing one.
TEST(EffectCompilation, AHelperThatCannotStartIsNamedWithWhy)
{
    const TestFolder folder("effect_helper");
    const fs::path script = folder.Write("runnable", "#!/bin/sh\n");
    const fs::path plain = folder.Write("plain", "#!/bin/sh\n");
    std::error_code error;
    // The script gets every owner permission and the plain file only read and write, so the two
    // differ only in being executable.
    fs::permissions(script, fs::perms::owner_all, error);
    ASSERT_FALSE(error) << error.message();
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write, error);
    ASSERT_FALSE(error) << error.message();
    const fs::path loop = folder.Path() / "loop";
    // A symlink naming itself, which can never resolve.
    fs::create_symlink(loop, loop, error);
    ASSERT_FALSE(error) << error.message();
    const struct
    {
        fs::path path;
        std::string problem;
    } cases[] = {
        {script, ""},
        {plain, plain.string() + " is there but not executable (Permission denied)"},
        {folder.Path() / "missing", (folder.Path() / "missing").string() + " was not found"},
        {folder.Path(), folder.Path().string() + " is a folder, not the compiler helper"},
        {loop, loop.string() + " cannot be reached (Too many levels of symbolic links)"},
    };
    // An empty problem means the helper there can be started; otherwise the text names the path
    // and why.
    for (const auto& c : cases)
        EXPECT_EQ(EffectCompilation::HelperProblem(c.path.string()), c.problem) << c.path;
}

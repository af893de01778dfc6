// Effects whose includes cannot be read in bounds: include loops and
// special files fail at once with a message that names the include, and the
// program goes on; an include in other letter case is found with a warning.
#include "platform/effects/Effect.h"
#include "platform/effects/EffectCompilation.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectVariable.h"
#include "tests/effects/GlTestContext.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

const char* kTechnique = "float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n"
                         "technique11 T { pass { SetVertexShader(CompileShader(vs_4_0, VS())); } }\n";

class EffectCompileBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestGl().IsValid()) << "no GL 4.5 context";
        m_Saved = EffectCompilation::Options();
        EffectCompileOptions options = m_Saved;
        options.CacheFolder = m_Folder.File("cache");
        EffectCompilation::SetOptions(options);
    }
    void TearDown() override { EffectCompilation::SetOptions(m_Saved); }

    std::string Path(const std::string& name) const { return m_Folder.File(name); }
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
        for (const std::string& fragment : fragments)
            EXPECT_NE(errors.find(fragment), std::string::npos) << "'" << fragment << "' in:\n" << errors;
    }
    void ExpectNextEffectCompiles(const std::string& after)
    {
        ASSERT_TRUE(m_Folder.Write("next.fx", kTechnique));
        std::string errors;
        EXPECT_TRUE(Load(Path("next.fx"), errors)) << "after " << after << ":\n" << errors;
    }
    static int Compiles() { return EffectCompilation::Counts().Compiles; }

    TempFolder m_Folder;
    EffectCompileOptions m_Saved;
};

TEST_F(EffectCompileBoundsTest, AnIncludeLoopFailsNamingTheInclude)
{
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
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        for (const auto& [name, text] : c.Files)
            ASSERT_TRUE(m_Folder.Write(name, text));
        std::string errors;
        const bool loaded = Load(Path("effect.fx"), errors) != nullptr;
        if (c.Fragment.empty())
            EXPECT_TRUE(loaded) << errors;
        else
        {
            EXPECT_FALSE(loaded);
            EXPECT_NE(errors.find(c.Fragment), std::string::npos) << errors;
        }
    }
    ExpectNextEffectCompiles("the loops");
}

TEST_F(EffectCompileBoundsTest, SpecialFilesAreRefusedAsEffectsAndAsIncludes)
{
    ASSERT_EQ(::mkfifo(Path("fifo.fxh").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("fifo.fx").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero.fxh"));
    fs::create_symlink("/dev/zero", Path("zero.fx"));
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
        if (c.Include)
        {
            ASSERT_TRUE(m_Folder.Write(c.Effect, "#include \"" + std::string(c.Include) + "\"\n" + kTechnique));
        }
        ExpectFailure(Path(c.Effect), {c.Fragment});
    }
    ExpectNextEffectCompiles("the special files");
}

TEST_F(EffectCompileBoundsTest, AnIncludeInOtherLetterCaseIsFoundWithAWarning)
{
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

// The warning comes with every load, from the cache too, and the file in
// the exact case takes over once it exists.
TEST_F(EffectCompileBoundsTest, AnIncludeInOtherLetterCaseYieldsToTheExactName)
{
    ASSERT_TRUE(m_Folder.Write("value.fxh", "#define VALUE 0.5\n"));
    ASSERT_TRUE(
        m_Folder.Write("effect.fx", "#include \"Value.fxh\"\nfloat gValue = VALUE;\n" + std::string(kTechnique)));
    std::string errors;
    ASSERT_TRUE(Load(Path("effect.fx"), errors));
    EXPECT_NE(errors.find("warning"), std::string::npos) << errors;
    const int compiles = Compiles();
    ASSERT_TRUE(Load(Path("effect.fx"), errors));
    EXPECT_EQ(Compiles(), compiles) << "from the cache";
    EXPECT_NE(errors.find("warning"), std::string::npos) << errors;

    ASSERT_TRUE(m_Folder.Write("Value.fxh", "#define VALUE 0.25\n"));
    auto effect = Load(Path("effect.fx"), errors);
    ASSERT_TRUE(effect) << errors;
    EXPECT_EQ(Compiles(), compiles + 1);
    EXPECT_EQ(errors, "");
    float value = 0;
    effect->GetVariableByName("gValue")->AsScalar()->GetFloat(&value);
    EXPECT_FLOAT_EQ(value, 0.25f);
}
}

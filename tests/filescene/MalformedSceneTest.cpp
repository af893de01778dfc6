/*
 * Loads broken scene files from tests/data/scenes/malformed, plus generated deeply nested ones,
 * and checks that each loads what it can, logs what was wrong and survives a few frames. Each case
 * pairs a file with the messages it must log and the root names it must leave. Nested and
 * ChainDepth build and measure single chains of objects for the depth tests.
 */
#include "game/scene/PrefabReference.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace filescenetest;

namespace
{
// Every file loads what it can, says what was wrong, and never crashes.
struct MalformedCase
{
    const char* file;
    std::vector<const wchar_t*> messages;
    std::vector<std::wstring> roots;
};

// Builds depth objects, each holding the next under key, closed by {} and depth braces; for depth
// 2 and key k the result is {"name": "n", "k": {"name": "n", "k": {}}}.
std::string Nested(int depth, const char* key)
{
    std::string text;
    // About 30 bytes per level: with "GameObject" each level is 28 bytes plus one closing brace,
    // so the 200000-deep texts need no regrowth.
    text.reserve(static_cast<std::size_t>(depth) * 30);
    for (int i = 0; i < depth; ++i)
        text += std::string(R"({"name": "n", ")") + key + R"(": )";
    text += "{}";
    text.append(static_cast<std::size_t>(depth), '}');
    return text;
}

// Follows first children only and counts the objects along the way; a null start gives 0.
int ChainDepth(const GameObject* pObject)
{
    int depth = 0;
    for (; pObject; pObject = pObject->GetChildren().empty() ? nullptr : pObject->GetChildren()[0])
        ++depth;
    return depth;
}
}

TEST(MalformedScene, EachFileLoadsWhatItCanWithAClearMessage)
{
    // Each listed message must appear somewhere in the log, while the root names must match
    // exactly and in order. truncated.json shows that a parse failure still goes on to the
    // missing-member errors.
    const MalformedCase cases[] = {
        {"truncated.json",
         {L"does not parse: Missing a comma or '}' after an object member. (at byte 76)",
          L"File does not contain Materials property!", L"File does not contain GameObjects property!"},
         {}},
        {"empty.json", {L"does not parse: The document is empty."}, {}},
        {"array_root.json", {L"does not hold a JSON object", L"File does not contain GameObjects property!"}, {}},
        {"wrong_types.json",
         {L"The Materials property is not a JSON object", L"\"name\"", L"\"Tag\"", L"\"id\""},
         {L"new GameObject", L"Fine", L"Frac"}},
        {"unknown_keys.json",
         {L"Object of type Weird not serializeable!", L"Object of type Other not serializeable!",
          L"Object of type Nope not serializeable!", L"Material entry is not a JSON object"},
         {L"Keeps"}},
        {"missing_refs.json", {}, {L"Dangling", L"None", L"WrongType", L"Cam"}},
        {"nul_name.json", {}, {L"Kept"}},
    };
    for (const MalformedCase& c : cases)
    {
        LogCapture log;
        SceneRun run(std::string("tests/data/scenes/malformed/") + c.file);
        for (const wchar_t* message : c.messages)
            EXPECT_TRUE(log.Contains(message)) << c.file << ": " << std::string(message, message + wcslen(message));
        EXPECT_EQ(run.RootNames(), c.roots) << c.file;
        EXPECT_TRUE(run.Scene().IsLoaded()) << c.file;
        // Two frames after each load show that a partly loaded scene also survives Update.
        run.Frame(2);
    }
}

// A scene file that does not parse is one ERROR naming the file, the parser's
// message and the byte offset, before the missing members' errors.
TEST(MalformedScene, AFileThatDoesNotParseIsOneErrorNamingIt)
{
    LogCapture log;
    SceneRun run("tests/data/scenes/malformed/truncated.json");
    // Three boxes: the parse error, then missing Materials, then missing GameObjects.
    ASSERT_EQ(log.Boxes().size(), 3u);
    EXPECT_EQ(log.Boxes()[0],
              L"JSON file tests/data/scenes/malformed/truncated.json does not parse: Missing a comma or '}' "
              L"after an object member. (at byte 76)");
    const auto& lines = log.Lines();
    // Each box also appears as a log line, prefixed by [ERROR] and three spaces and ended by a
    // newline; the parse line must come before the first missing-member line.
    const auto parseLine = std::find(lines.begin(), lines.end(), L"[ERROR]   " + log.Boxes()[0] + L"\n");
    EXPECT_LT(parseLine - lines.begin(),
              std::find(lines.begin(), lines.end(), L"[ERROR]   " + log.Boxes()[1] + L"\n") - lines.begin());
    EXPECT_NE(log.Boxes()[1].find(L"Materials"), std::wstring::npos);
    EXPECT_NE(log.Boxes()[2].find(L"GameObjects"), std::wstring::npos);
}

TEST(MalformedScene, WrongTypesKeepDefaults)
{
    SceneRun run("tests/data/scenes/malformed/wrong_types.json");
    GameObject* pFirst = run.Root(L"new GameObject");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_FALSE(pFirst->IsActive());
    EXPECT_EQ(pFirst->GetTag(), 0);
    LinkComponent* pLink = Links(pFirst).at(0);
    // 7 is the value the link keeps when none is read, the same one the writer test sees on a new
    // link.
    EXPECT_EQ(pLink->Value, 7);
    EXPECT_FALSE(pLink->Target.IsValid());
    // Arrays too short or of the wrong kind leave the transform alone.
    EXPECT_FLOAT_EQ(pFirst->GetTransform()->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(pFirst->GetTransform()->GetScale().x, 1.0f);
    // Not editor-only: "editorOnly": 1 is not the literal true.
    EXPECT_EQ(Links(pFirst).size(), 1u);
    EXPECT_EQ(run.Root(L"Fine")->GetTag(), -1);
    EXPECT_FALSE(run.Root(L"Fine")->IsActive());
    EXPECT_EQ(run.Root(L"Frac")->GetTag(), 0);
}

TEST(MalformedScene, ReferencesToMissingIdsOrOtherTypesStayNull)
{
    SceneRun run("tests/data/scenes/malformed/missing_refs.json");
    for (const wchar_t* name : {L"Dangling", L"None", L"WrongType"})
    {
        LinkComponent* pLink = Links(run.Root(name)).at(0);
        // A missing id, no id, or an id held by another type each leaves the reference null, both
        // now and when PostInitialize ran.
        EXPECT_EQ(pLink->Target.Get(), nullptr);
        EXPECT_FALSE(pLink->TargetValidAtPost);
    }
}

// Far deeper than any level: the parser is iterative and the object reader
// stops at its bound, so neither exhausts the stack.
TEST(MalformedScene, DeepNestingIsCutWithAMessage)
{
    TempFolder folder;
    const std::string scene = folder.File("deep_scene.json");
    ASSERT_TRUE(folder.Write("deep_scene.json",
                             R"({"Materials": {}, "GameObjects": {"deep": )" + Nested(200000, "GameObject") + "}}"));
    {
        LogCapture log;
        SceneRun run(scene);
        EXPECT_TRUE(log.Contains(L"Game objects nest deeper than 128 levels"));
        ASSERT_EQ(run.RootNames().size(), 1u);
        // The reader keeps a chain exactly MaxObjectDepth objects long, measured from the root
        // named n.
        EXPECT_EQ(ChainDepth(run.Root(L"n")), FileScene::MaxObjectDepth);
        run.Frame();
    }
    // Deep nesting in a component value is never walked at all.
    const std::string component = folder.File("deep_component.json");
    ASSERT_TRUE(
        folder.Write("deep_component.json", R"({"Materials": {}, "GameObjects": {"a": {"name": "Flat", "TestLink": )" +
                                                Nested(200000, "x") + "}}}"));
    {
        SceneRun run(component);
        EXPECT_EQ(run.RootNames(), (std::vector<std::wstring>{L"Flat"}));
    }
    const std::string prefabFile = folder.File("deep_prefab.json");
    ASSERT_TRUE(folder.Write("deep_prefab.json", R"({"GameObject": )" + Nested(200000, "GameObject") + "}"));
    {
        LogCapture log;
        SceneRun run("tests/data/scenes/simple.json");
        // A prefab goes through the same object reader as a scene: it gives the same depth message
        // and, after a frame, the same chain length.
        PrefabReference prefab(prefabFile);
        GameObject* pRoot = prefab.Instantiate(XMFLOAT3(0, 0, 0), nullptr);
        ASSERT_NE(pRoot, nullptr);
        EXPECT_TRUE(log.Contains(L"Game objects nest deeper than 128 levels"));
        run.Frame();
        EXPECT_EQ(ChainDepth(pRoot), FileScene::MaxObjectDepth);
    }
}

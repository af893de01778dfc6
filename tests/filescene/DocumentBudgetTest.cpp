// What parsing scene and prefab files allocates, drawn from the level's
// budget: text that takes dozens of bytes per byte once parsed stops at the
// budget with one warning, and the documents prefab references hold count
// while they are held.
#include "engine/core/LevelBudget.h"
#include "gameplay/events/EventSpawnPrefab.h"
#include "platform/strings/WideString.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace filescenetest;

namespace
{
constexpr std::uint64_t MiB = 1u << 20;

LevelBudget::Limits DocumentsOf(std::uint64_t bytes)
{
    LevelBudget::Limits limits;
    limits[LevelBudget::Kind::DocumentBytes] = bytes;
    return limits;
}

std::string Repeated(const std::string& piece, std::size_t count, const std::string& separator)
{
    std::string text;
    text.reserve(count * (piece.size() + separator.size()));
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? separator : "") + piece;
    return text;
}

// The warnings that name text, and their count.
std::vector<std::wstring> Naming(const LogCapture& log, const std::wstring& text)
{
    std::vector<std::wstring> naming;
    for (const std::wstring& line : log.Lines())
        if (line.starts_with(L"[WARNING] ") && line.find(text) != std::wstring::npos)
            naming.push_back(line);
    return naming;
}

// The MiB a refusal says were asked for.
int AskedMiB(const std::wstring& line)
{
    const std::size_t at = line.find(L" asks for ");
    return at == std::wstring::npos ? -1 : std::stoi(line.substr(at + 10));
}
}

// A level whose few megabytes of text would take tens of megabytes parsed:
// values, nesting, empty objects and members each stop at the budget of
// 4 MiB, and the level stays empty with one warning naming it and the
// budget (no error box, no error about the members it then lacks). The
// same shapes a tenth the size load.
TEST(DocumentBudget, TextThatParsesPastTheBudgetStopsThereNamedOnce)
{
    const struct
    {
        const char* pName;
        std::string (*make)(std::size_t count);
        std::size_t count; // past the budget; a tenth of it fits
    } shapes[] = {
        {"zeros", [](std::size_t n) { return R"("z": [)" + Repeated("0", n, ",") + "]"; }, 600000},
        {"nesting", [](std::size_t n) { return R"("z": )" + std::string(n, '[') + std::string(n, ']'); }, 300000},
        {"empty objects", [](std::size_t n) { return R"("z": [)" + Repeated("{}", n, ",") + "]"; }, 400000},
        {"members", [](std::size_t n) { return R"("z": {)" + Repeated(R"("":0)", n, ",") + "}"; }, 200000},
    };
    const LevelBudget::LimitsScope limits(DocumentsOf(4 * MiB));
    for (const auto& shape : shapes)
        for (const bool fits : {false, true})
        {
            SCOPED_TRACE(std::string(shape.pName) + (fits ? ", a tenth" : ", past the budget"));
            TempFolder folder;
            const std::string text = R"({"Materials": {}, "GameObjects": {"a": {"name": "A"}}, )" +
                                     shape.make(fits ? shape.count / 10 : shape.count) + "}";
            ASSERT_TRUE(folder.Write("level.json", text));
            LogCapture log;
            const SceneRun run(folder.File("level.json"));
            EXPECT_TRUE(log.Boxes().empty());
            const std::vector<std::wstring> refusals = Naming(log, L"of parsed scene and prefab files");
            if (fits)
            {
                EXPECT_TRUE(refusals.empty());
                EXPECT_EQ(run.RootNames(), std::vector<std::wstring>{L"A"});
                continue;
            }
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_NE(refusals[0].find(L"JSON file " + WidenBytes(folder.File("level.json"))), std::wstring::npos)
                << refusals[0];
            // Stopped near the budget, not after the whole parse.
            EXPECT_GT(AskedMiB(refusals[0]), 4) << refusals[0];
            EXPECT_LE(AskedMiB(refusals[0]), 8) << refusals[0];
            EXPECT_TRUE(run.RootNames().empty());
            const auto problems =
                std::count_if(log.Lines().begin(), log.Lines().end(),
                              [](const std::wstring& line)
                              { return line.starts_with(L"[ERROR]") || line.find(L"property") != std::wstring::npos; });
            EXPECT_EQ(problems, 0) << "nothing else is said about the level";
            EXPECT_EQ(LevelBudget::GetUsed(LevelBudget::Kind::DocumentBytes), 0u);
        }
}

// Every prefab reference holds its own parsed file: the level's references
// take the budget until it is spent (the rest load nothing, named once), and
// what their holders free returns to it.
TEST(DocumentBudget, PrefabDocumentsCountWhileTheyAreHeld)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("coin.json", R"({"GameObject": {"name": "Coin"}})"));
    std::string objects;
    for (int i = 0; i < 40; ++i)
        objects += std::string(i ? "," : "") + "\"s" + std::to_string(i) +
                   R"(": {"name": "S", "EventSpawnPrefab": {"Prefab": ")" + folder.File("coin.json") + "\"}}";
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));

    const LevelBudget::LimitsScope limits(DocumentsOf(1 * MiB));
    LogCapture log;
    SceneRun run(folder.File("level.json"));
    std::vector<GameObject*> holding;
    int empty = 0;
    for (GameObject* pRoot : run.Scene().GetRoots())
        if (const auto* pSpawner = pRoot->GetComponent<EventSpawnPrefab>())
        {
            if (pSpawner->Prefab.IsLoaded())
                holding.push_back(pRoot);
            else
                ++empty;
            EXPECT_EQ(pSpawner->Prefab.GetPath(), folder.File("coin.json")) << "kept to be written back";
        }
    EXPECT_GE(holding.size(), 4u);
    EXPECT_GE(empty, 20) << "each parsed prefab holds at least one 64 KiB block of the parser";
    EXPECT_EQ(holding.size() + static_cast<std::size_t>(empty), 40u);
    EXPECT_EQ(Naming(log, L"JSON file " + WidenBytes(folder.File("coin.json"))).size(), 1u);
    EXPECT_TRUE(log.Boxes().empty());

    const std::uint64_t held = LevelBudget::GetUsed(LevelBudget::Kind::DocumentBytes);
    EXPECT_GT(held, 0u);
    EXPECT_LE(held, 1 * MiB);
    for (GameObject* pHolder : holding)
        run.Scene().DeleteGameObject(pHolder);
    EXPECT_EQ(LevelBudget::GetUsed(LevelBudget::Kind::DocumentBytes), 0u) << "the deleted holders gave it back";
}

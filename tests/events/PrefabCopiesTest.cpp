// Prefabs that make copies of themselves, read from real level and prefab
// files: memory stays bounded and the file is named, while spawners of other
// prefabs and a prefab that replaces itself go on without end.
#include "engine/scene/GameObject.h"
#include "game/scene/PrefabCopyLimit.h"
#include "tests/events/LevelRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

using namespace eventstest;

namespace
{
std::string Filled(std::string text, const std::string& key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

int Warnings(const LogCapture& log, const std::string& path)
{
    int count = 0;
    for (const std::wstring& line : log.Lines())
        if (line.find(L"keeps making copies of itself") != std::wstring::npos &&
            line.find(std::wstring(path.begin(), path.end())) != std::wstring::npos)
            ++count;
    return count;
}

const char* Level =
    R"({"Materials": {}, "GameObjects": {"seed": {"name": "Seed", "Prefab": {"id": 1, "Prefab": "A"}}}})";
}

// Two children that each put the prefab in their place, a timer that spawns
// its own prefab every frame, and two prefabs that place each other: each
// once doubled its objects every frame or so, without a word, until memory
// ran out.
TEST(PrefabCopies, PrefabsThatCopyThemselvesStayBoundedAndAreNamedOnce)
{
    const struct
    {
        const char* pName;
        const char* pA;
        const char* pB; // a second prefab, or null
    } cases[] = {
        {"two children",
         R"({"GameObject": {"name": "Bomb",
                "GameObject": {"name": "Left", "Prefab": {"id": 2, "Prefab": "A"}},
                "GameObject": {"name": "Right", "Prefab": {"id": 3, "Prefab": "A"}}}})",
         nullptr},
        {"timer",
         R"({"GameObject": {"name": "Bomb", "Transform": {"id": 1},
                "EventSpawnPrefab": {"id": 2, "Prefab": "A", "SpawnPoint": 1},
                "AfterTimeEvent": {"id": 3, "Event": 2, "EventTime": 0.015625, "Repeat": true}}})",
         nullptr},
        {"each other",
         R"({"GameObject": {"name": "Bomb",
                "GameObject": {"name": "Left", "Prefab": {"id": 2, "Prefab": "B"}},
                "GameObject": {"name": "Right", "Prefab": {"id": 3, "Prefab": "B"}}}})",
         R"({"GameObject": {"name": "Bomb",
                "GameObject": {"name": "Left", "Prefab": {"id": 2, "Prefab": "A"}},
                "GameObject": {"name": "Right", "Prefab": {"id": 3, "Prefab": "A"}}}})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        TempFolder folder;
        const std::string a = folder.File("a.json");
        const std::string b = folder.File("b.json");
        const auto fill = [&](const char* pText)
        { return Filled(Filled(pText, "\"A\"", '"' + a + '"'), "\"B\"", '"' + b + '"'); };
        ASSERT_TRUE(folder.Write("a.json", fill(c.pA)));
        if (c.pB)
        {
            ASSERT_TRUE(folder.Write("b.json", fill(c.pB)));
        }
        ASSERT_TRUE(folder.Write("level.json", fill(Level)));
        LogCapture log;
        LevelRun run(folder.File("level.json"));
        run.Frame(40);
        const std::size_t prefabs = c.pB ? 2 : 1;
        // The bound holds, with what the last frame had begun to make.
        EXPECT_LT(run.CountObjects(), prefabs * 2 * PrefabCopyLimit::MaxLiveObjects);
        EXPECT_GT(run.CountObjects(), PrefabCopyLimit::MaxLiveObjects / 4) << "copies were made up to it";
        const int named = Warnings(log, a) + Warnings(log, b);
        EXPECT_GE(named, 1);
        EXPECT_LE(Warnings(log, a), 1);
        EXPECT_LE(Warnings(log, b), 1);
        EXPECT_TRUE(log.Boxes().empty());
    }
}

// A prefab that replaces itself with a fresh copy every frame (its timer
// spawns the copy and removes its own object), beside a spawner of another
// prefab: far more copies are made over time than the bound holds, and
// neither is ever refused, for only what lives counts.
TEST(PrefabCopies, APrefabReplacingItselfAndASpawnerOfAnotherGoOnWithoutEnd)
{
    TempFolder folder;
    const std::string blink = folder.File("blink.json");
    const std::string coin = folder.File("coin.json");
    ASSERT_TRUE(folder.Write("blink.json", R"({"GameObject": {"name": "Blink", "Transform": {"id": 1},
        "EventSpawnPrefab": {"id": 2, "Prefab": ")" +
                                               blink + R"(", "SpawnPoint": 1},
        "AfterTimeEvent": {"id": 3, "Event": 2, "EventTime": 0.015625, "Repeat": false}}})"));
    ASSERT_TRUE(folder.Write("coin.json", R"({"GameObject": {"name": "Coin"}})"));
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {
        "seed": {"name": "Seed", "Prefab": {"id": 1, "Prefab": ")" +
                                               blink + R"("}},
        "spawner": {"name": "Spawner", "Transform": {"id": 2},
                    "EventSpawnPrefab": {"id": 3, "Prefab": ")" +
                                               coin + R"(", "SpawnPoint": 2},
                    "AfterTimeEvent": {"id": 4, "Event": 3, "EventTime": 0.015625, "Repeat": true}}}})"));
    LogCapture log;
    LevelRun run(folder.File("level.json"));
    const int frames = static_cast<int>(PrefabCopyLimit::MaxLiveObjects) + 200;
    run.Frame(frames);
    EXPECT_EQ(run.Count(L"Blink"), 1);
    EXPECT_GE(run.Count(L"Coin"), frames - 2);
    EXPECT_EQ(Warnings(log, blink) + Warnings(log, coin), 0);
}

// The objects prefab instances make, drawn from the level's budget: a fan
// of nested prefabs stops at it, named once; what is deleted gives its share
// back, and every load starts afresh.
#include "engine/core/LevelBudget.h"
#include "engine/scene/GameObject.h"
#include "platform/strings/WideString.h"
#include "tests/events/LevelRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace eventstest;

namespace
{
// The warnings of the level budget that speak of what.
int BudgetWarnings(const LogCapture& log, const std::wstring& what)
{
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const std::wstring& line) {
                                              return line.starts_with(L"[WARNING] Level budget of ") &&
                                                     line.find(what) != std::wstring::npos;
                                          }));
}

std::string Spawner(const std::string& name, const std::string& prefab, int id, double every)
{
    return "\"" + name + R"(": {"name": ")" + name + R"(", "Transform": {"id": )" + std::to_string(id) +
           R"(}, "EventSpawnPrefab": {"id": )" + std::to_string(id + 1) + R"(, "Prefab": ")" + prefab +
           R"(", "SpawnPoint": )" + std::to_string(id) + R"(}, "AfterTimeEvent": {"id": )" + std::to_string(id + 2) +
           R"(, "Event": )" + std::to_string(id + 1) + R"(, "EventTime": )" + std::to_string(every) +
           R"(, "Repeat": true}})";
}
}

// Six prefabs, each of 30 children that each hold a prefab of the next: 30^5
// objects a few frames on, which once filled memory in seconds without a
// frame or a word. At a small object budget and at the defaults, the tree
// stays within the budget and one warning per budget spent names the
// prefabs; the frames go on.
TEST(ObjectBudget, ANestedPrefabFanStopsAtTheBudget)
{
    LevelBudget::Limits small;
    small[LevelBudget::Kind::Objects] = 1000;
    const struct
    {
        const char* pName;
        LevelBudget::Limits limits;
    } budgets[] = {{"1000 objects", small}, {"the defaults", LevelBudget::Limits()}};
    TempFolder folder;
    for (int k = 1; k <= 6; ++k)
    {
        std::string children;
        for (int i = 0; i < 30; ++i)
            children += k < 6 ? R"(, "GameObject": {"name": "Child", "Prefab": {"Prefab": ")" +
                                    folder.File("p" + std::to_string(k + 1) + ".json") + "\"}}"
                              : R"(, "GameObject": {"name": "Leaf"})";
        ASSERT_TRUE(
            folder.Write("p" + std::to_string(k) + ".json", R"({"GameObject": {"name": "Fan")" + children + "}}"));
    }
    ASSERT_TRUE(folder.Write("level.json",
                             R"({"Materials": {}, "GameObjects": {"seed": {"name": "Seed", "Prefab": {"Prefab": ")" +
                                 folder.File("p1.json") + "\"}}}}"));
    for (const auto& budget : budgets)
    {
        SCOPED_TRACE(budget.pName);
        const LevelBudget::LimitsScope limits(budget.limits);
        const std::size_t bound = budget.limits[LevelBudget::Kind::Objects];
        LogCapture log;
        LevelRun run(folder.File("level.json"));
        std::size_t most = 0;
        for (int frame = 0; frame < 12; ++frame)
        {
            run.Frame();
            most = std::max(most, run.CountObjects());
        }
        // The seed's level keeps its default camera beside what the prefabs made.
        EXPECT_LE(most, bound + 2);
        EXPECT_GT(most, 900u) << "the fan grew to a budget";
        const int objects = BudgetWarnings(log, L"objects made by prefabs and spawns");
        const int documents = BudgetWarnings(log, L"of parsed scene and prefab files");
        EXPECT_LE(objects, 1);
        EXPECT_LE(documents, 1);
        EXPECT_GE(objects + documents, 1) << "the spent budget is named";
        EXPECT_EQ(BudgetWarnings(log, WidenBytes(folder.File("p"))), objects + documents)
            << "each names a prefab of the fan";
        if (bound == 1000)
        {
            EXPECT_EQ(objects, 1);
        }
        EXPECT_TRUE(log.Boxes().empty());
    }
}

// A spawner of a prefab that removes itself a few frames on makes far more
// objects over time than the budget holds, and is never refused: what is
// deleted gives its share back. A spawner of one that stays stops at the
// budget, named once, and a reload of its level (whose objects all go)
// spawns up to the budget again.
TEST(ObjectBudget, DeletedObjectsGiveBackAndEachLoadStartsAfresh)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("spark.json", R"({"GameObject": {"name": "Spark", "Pickup": {"DespawnTime": 0.05}}})"));
    std::string boxes;
    for (int i = 0; i < 20; ++i)
        boxes += R"(, "GameObject": {"name": "Box"})";
    ASSERT_TRUE(folder.Write("boxes.json", R"({"GameObject": {"name": "Boxes")" + boxes + "}}"));
    ASSERT_TRUE(folder.Write("sparks.json", R"({"Materials": {}, "GameObjects": {)" +
                                                Spawner("Sparker", folder.File("spark.json"), 10, 1.0 / 64.0) + "}}"));
    ASSERT_TRUE(folder.Write("stays.json", R"({"Materials": {}, "GameObjects": {)" +
                                               Spawner("Stacker", folder.File("boxes.json"), 10, 1.0 / 64.0) + "}}"));
    LevelBudget::Limits limits;
    limits[LevelBudget::Kind::Objects] = 42; // two instances of the boxes
    const LevelBudget::LimitsScope scope(limits);
    {
        LogCapture log;
        LevelRun run(folder.File("sparks.json"));
        run.Frame(300);
        EXPECT_GE(run.Count(L"Spark"), 1);
        EXPECT_LE(run.Count(L"Spark"), 10);
        EXPECT_EQ(BudgetWarnings(log, L"objects"), 0) << "300 sparks spawned, never more than a few alive";
    }
    {
        LogCapture log;
        LevelRun run(folder.File("stays.json"));
        run.Frame(30);
        EXPECT_EQ(run.Count(L"Boxes"), 2);
        EXPECT_EQ(BudgetWarnings(log, WidenBytes(folder.File("boxes.json"))), 1);
        ASSERT_TRUE(run.Scene().RequestLoadScene(WidenBytes(folder.File("stays.json"))));
        const int loads = run.Scene().GetLoadCount();
        run.Frame(30);
        EXPECT_EQ(run.Scene().GetLoadCount(), loads + 1);
        EXPECT_EQ(run.Count(L"Boxes"), 2) << "the reload's budget is its own";
        EXPECT_EQ(run.Count(L"Box"), 40);
        EXPECT_EQ(BudgetWarnings(log, L"objects"), 1) << "told once: the reload finds it the same";
    }
}

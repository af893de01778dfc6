// The level budget itself: what a grant gets, what it gives back and to
// which load, and the one warning per kind and load.
#include "engine/core/LevelBudget.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using Kind = LevelBudget::Kind;

LevelBudget::Limits Small()
{
    LevelBudget::Limits limits;
    limits[Kind::Objects] = 10;
    limits[Kind::Particles] = 100;
    limits[Kind::PictureBytes] = 3u << 20;
    limits[Kind::DocumentBytes] = 1000;
    return limits;
}

int Warnings(const LogCapture& log)
{
    int count = 0;
    for (const std::wstring& line : log.Lines())
        count += line.starts_with(L"[WARNING] ") ? 1 : 0;
    return count;
}
}

// All or nothing, what is left, shares split off, what is given back: each
// step against the use it leaves, and only the first refusal of a kind in
// the load warns.
TEST(LevelBudget, GrantsTakeWhatFitsAndGiveItBack)
{
    const LevelBudget::LimitsScope limits(Small());
    LevelBudget::BeginLoad(L"level.json");
    LogCapture log;
    const auto describe = [] { return std::wstring(L"prefab file p.json"); };

    LevelBudget::Grant six = LevelBudget::Take(Kind::Objects, 6, describe);
    EXPECT_EQ(six.GetAmount(), 6u);
    EXPECT_FALSE(LevelBudget::Take(Kind::Objects, 5, describe)) << "5 do not fit in the 4 left: none is given";
    EXPECT_EQ(LevelBudget::GetUsed(Kind::Objects), 6u);
    ASSERT_EQ(Warnings(log), 1);
    EXPECT_NE(log.Lines()[0].find(L"Level budget of level.json: prefab file p.json asks for 5 with 4 left of 10 "
                                  L"objects made by prefabs and spawns"),
              std::wstring::npos)
        << log.Lines()[0];

    LevelBudget::Grant four = LevelBudget::TakeUpTo(Kind::Objects, 5, describe);
    EXPECT_EQ(four.GetAmount(), 4u);
    EXPECT_EQ(LevelBudget::GetLeft(Kind::Objects), 0u);
    EXPECT_EQ(Warnings(log), 1) << "a second refusal of the kind in the load is silent";

    // Shares split off a grant give back on their own.
    LevelBudget::Grant one = six.Split(1);
    LevelBudget::Grant rest = six.Split(100);
    EXPECT_EQ(one.GetAmount(), 1u);
    EXPECT_EQ(rest.GetAmount(), 5u);
    EXPECT_FALSE(six);
    one.Release();
    EXPECT_EQ(LevelBudget::GetUsed(Kind::Objects), 9u);
    {
        const LevelBudget::Grant gone = std::move(rest);
    }
    EXPECT_EQ(LevelBudget::GetUsed(Kind::Objects), 4u);
    EXPECT_EQ(LevelBudget::Take(Kind::Objects, 6, describe).GetAmount(), 6u) << "what was given back is there again";

    // Another kind warns on its own, its bytes in MiB.
    LevelBudget::Grant picture = LevelBudget::Take(Kind::PictureBytes, 2u << 20, describe);
    EXPECT_TRUE(picture);
    EXPECT_FALSE(LevelBudget::Take(Kind::PictureBytes, (1u << 20) + 1, [] { return std::wstring(L"picture b.png"); }));
    ASSERT_EQ(Warnings(log), 2);
    EXPECT_NE(log.Lines()[1].find(L"picture b.png asks for 2 MiB with 1 MiB left of 3 MiB of decoded pictures"),
              std::wstring::npos)
        << log.Lines()[1];
}

// A new load starts afresh: a grant of the load before gives nothing to it,
// and the first refusal warns again, unless it reads as the last load's did
// (the game reads its first level twice at start-up).
TEST(LevelBudget, EachLoadStartsAfresh)
{
    const LevelBudget::LimitsScope limits(Small());
    LogCapture log;
    const auto describe = [] { return std::wstring(L"the particle emitter of \"Fire\""); };
    LevelBudget::BeginLoad(L"a.json");
    LevelBudget::Grant earlier = LevelBudget::TakeUpTo(Kind::Particles, 150, describe);
    EXPECT_EQ(earlier.GetAmount(), 100u);
    EXPECT_EQ(Warnings(log), 1);

    LevelBudget::BeginLoad(L"a.json");
    EXPECT_EQ(LevelBudget::GetUsed(Kind::Particles), 0u);
    LevelBudget::Grant now = LevelBudget::TakeUpTo(Kind::Particles, 150, describe);
    EXPECT_EQ(now.GetAmount(), 100u);
    EXPECT_EQ(Warnings(log), 1) << "the same refusal as the load before is not told again";
    earlier.Release();
    EXPECT_EQ(LevelBudget::GetUsed(Kind::Particles), 100u) << "a grant of an earlier load frees nothing in this one";
    EXPECT_FALSE(LevelBudget::TakeUpTo(Kind::Particles, 1, describe));

    LevelBudget::BeginLoad(L"b.json");
    EXPECT_FALSE(LevelBudget::Take(Kind::Particles, 101, describe));
    ASSERT_EQ(Warnings(log), 2) << "a refusal that reads otherwise is told";
    EXPECT_NE(
        log.Lines()[1].find(L"Level budget of b.json: the particle emitter of \"Fire\" asks for 101 with 100 left"),
        std::wstring::npos)
        << log.Lines()[1];
    now.Release();
    EXPECT_EQ(LevelBudget::GetUsed(Kind::Particles), 0u);
}

TEST(LevelBudget, UnlimitedRefusesNothing)
{
    const LevelBudget::LimitsScope limits(LevelBudget::Limits::Unlimited());
    LevelBudget::BeginLoad(L"a.json");
    LogCapture log;
    for (const Kind kind : {Kind::Objects, Kind::Particles, Kind::PictureBytes, Kind::DocumentBytes})
    {
        const LevelBudget::Grant grant = LevelBudget::Take(kind, UINT64_MAX / 2, [] { return std::wstring(L"x"); });
        EXPECT_EQ(grant.GetAmount(), UINT64_MAX / 2);
        EXPECT_EQ(LevelBudget::GetLeft(kind), LevelBudget::NoLimit);
    }
    EXPECT_EQ(Warnings(log), 0);
}

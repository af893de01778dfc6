#include "gameplay/components/AnimateOnPickup.h"
#include "gameplay/components/GameState.h"
#include "gameplay/components/MoveRailComponent.h"
#include "tests/events/LevelRun.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eventstest;

namespace
{
const char* PropsLevel = "tests/data/events/props.json";
constexpr double Quarter = 0.25;

float X(const LevelRun& run, const wchar_t* name) { return run.Find(name)->GetTransform()->GetPosition().x; }
float Y(const LevelRun& run, const wchar_t* name) { return run.Find(name)->GetTransform()->GetPosition().y; }
}

TEST(MoveRail, TriangleWaveBetweenTheEnds)
{
    const float cases[][2] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {2, 0}, {3.25f, 0.75f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MoveRailComponent::TriangleWave(c[0]), c[1]) << c[0];
}

TEST(MoveRail, GoesThereAndBackInTwiceMoveTime)
{
    LevelRun run(PropsLevel);
    const float expected[] = {5, 10, 5, 0};
    for (float x : expected)
    {
        run.Frame(4, Quarter);
        EXPECT_NEAR(X(run, L"Platform"), x, 1e-4f);
    }
    // Invalid ends: nothing moves, nothing advances; a zero time sends no
    // position that is not finite.
    EXPECT_FLOAT_EQ(run.Get<MoveRailComponent>(L"BrokenRail")->Progress, 0.0f);
    EXPECT_FLOAT_EQ(X(run, L"BrokenRail"), 0.0f);
    EXPECT_TRUE(std::isfinite(X(run, L"ZeroRail")));
}

TEST(Props, HoverRotateAndMoveFollowSceneTime)
{
    LogCapture log;
    LevelRun run(PropsLevel);
    run.Frame(2, Quarter);
    EXPECT_NEAR(Y(run, L"Hover"), 6.0f, 1e-4f);
    run.Frame(2, Quarter);
    EXPECT_NEAR(Y(run, L"Hover"), 5.0f, 1e-4f);
    run.Frame(2, Quarter);
    EXPECT_NEAR(Y(run, L"Hover"), 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Y(run, L"StuckHover"), 5.0f);

    run.Frame(2, Quarter);
    // Two seconds at 90 degrees per second about y, the file's 45 about x
    // replaced: a half turn about y.
    const XMFLOAT4& q = run.Find(L"Spinner")->GetTransform()->GetRotation();
    EXPECT_NEAR(std::fabs(q.y), 1.0f, 1e-4f);
    EXPECT_NEAR(q.x, 0.0f, 1e-4f);
    EXPECT_NEAR(run.Find(L"Drifter")->GetTransform()->GetPosition().z, 2.0f, 1e-4f);

    // Paused: everything stands still.
    run.Timer().Stop();
    run.Frame(4, Quarter);
    EXPECT_NEAR(run.Find(L"Drifter")->GetTransform()->GetPosition().z, 2.0f, 1e-4f);

    // A static body refuses every move with the transform's warning.
    EXPECT_TRUE(log.Contains(L"Constraint Broken"));
    EXPECT_FLOAT_EQ(X(run, L"Wall"), 0.0f);
}

// Lives start at 3, last seen at 0: one pulse right after the start. Points
// stay 0 until the first point; a change in the middle of a pulse restarts it.
TEST(AnimateOnPickup, PulsesWhenTheWatchedCounterChanges)
{
    LevelRun run(PropsLevel);
    run.Frame(1, 1.0 / 64);
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    run.Frame(2, Quarter);
    EXPECT_NEAR(run.Find(L"LivesPulse")->GetTransform()->GetScale().x, 2.0f * 1.5f, 1e-3f) << "the top of the pulse";
    EXPECT_FLOAT_EQ(run.Find(L"PointsPulse")->GetTransform()->GetScale().x, 1.0f);
    run.Frame(2, Quarter);
    EXPECT_NEAR(run.Find(L"LivesPulse")->GetTransform()->GetScale().x, 2.0f, 1e-3f);

    ++pState->Points;
    run.Frame(1, 1.0 / 64);
    run.Frame(1, Quarter);
    const float early = run.Find(L"PointsPulse")->GetTransform()->GetScale().x;
    EXPECT_GT(early, 1.2f);
    ++pState->Points;
    run.Frame(1, 1.0 / 64);
    run.Frame(1, Quarter);
    EXPECT_NEAR(run.Find(L"PointsPulse")->GetTransform()->GetScale().x, early, 1e-3f) << "restarted from the beginning";
    run.Frame(8, Quarter);
    EXPECT_NEAR(run.Find(L"PointsPulse")->GetTransform()->GetScale().x, 1.0f, 1e-3f);
}

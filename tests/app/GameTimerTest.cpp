#include "engine/core/GameTimer.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// The counter runs at 1000 counts per second under the test's control.
std::int64_t g_Now = 0;
std::int64_t FakeCounter() { return g_Now; }

GameTimer MakeTimer()
{
    g_Now = 1000;
    return GameTimer(&FakeCounter, 1000);
}
}

TEST(GameTimer, NewTimerIsStoppedAndReportsNothing)
{
    GameTimer timer = MakeTimer();
    g_Now += 500;
    timer.Update();
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    EXPECT_EQ(timer.GetFPS(), 0);
    EXPECT_FLOAT_EQ(timer.GetTotal(), 0.0f);
}

TEST(GameTimer, FirstUpdateAfterStartCountsFromStart)
{
    GameTimer timer = MakeTimer();
    g_Now += 5000; // stopped for five seconds
    timer.Start();
    g_Now += 250;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.25f);
    EXPECT_FLOAT_EQ(timer.GetTotal(), 0.25f) << "paused time is excluded";
}

TEST(GameTimer, StartAndStopAreIdempotent)
{
    GameTimer timer = MakeTimer();
    timer.Start();
    g_Now += 100;
    timer.Start(); // running: no change to the previous time
    g_Now += 100;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.2f);

    timer.Stop();
    g_Now += 300;
    timer.Stop(); // stopped: the stop time stays
    g_Now += 300;
    timer.Start();
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetTotal(), 0.2f);
}

TEST(GameTimer, StoppedTimerKeepsTotalAndReadsZeroFps)
{
    GameTimer timer = MakeTimer();
    timer.Start();
    for (int i = 0; i < 11; ++i)
    {
        g_Now += 100;
        timer.Update();
    }
    EXPECT_EQ(timer.GetFPS(), 10);
    timer.Stop();
    g_Now += 4000;
    timer.Update();
    EXPECT_EQ(timer.GetFPS(), 0);
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    EXPECT_NEAR(timer.GetTotal(), 1.1f, 1e-5f);
}

TEST(GameTimer, LongFrameTakesOneSecondOffPerUpdate)
{
    GameTimer timer = MakeTimer();
    timer.Start();
    g_Now += 100;
    timer.Update(); // fps timer 0.1, one frame
    g_Now += 2500;
    timer.Update(); // fps timer 2.6 -> FPS 2, 1.6 left
    EXPECT_EQ(timer.GetFPS(), 2);
    g_Now += 1;
    timer.Update(); // still at least a second accumulated: FPS 1
    EXPECT_EQ(timer.GetFPS(), 1);
    g_Now += 1;
    timer.Update(); // 0.602 left: no new value
    EXPECT_EQ(timer.GetFPS(), 1);
}

TEST(GameTimer, UpperBoundCapsElapsed)
{
    GameTimer timer = MakeTimer();
    timer.ForceElapsedUpperbound(true);
    timer.Start();
    g_Now += 100;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.03f);
}

// Holding (the window hidden) stands the time still like a stop, but leaves
// the game's own Start and Stop alone: every order of hold, pause and
// release, 100 ms apart, runs again only when the game wants it running.
TEST(GameTimer, AHoldStandsStillAndReleasedKeepsTheGamesOwnPause)
{
    enum Step
    {
        Hold,
        Release,
        Pause,
        GoOn
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        bool runningAfter;
        float totalAfter; // of the 100 ms before, between and after the steps
    };
    const Case cases[] = {
        {"held, released", {Hold, Release}, true, 0.2f},
        {"held twice, released", {Hold, Hold, Release}, true, 0.2f},
        {"paused, held, released", {Pause, Hold, Release}, false, 0.1f},
        {"held, paused, released", {Hold, Pause, Release}, false, 0.1f},
        {"held, paused, went on, released", {Hold, Pause, GoOn, Release}, true, 0.2f},
        {"held, went on while running, released", {Hold, GoOn, Release}, true, 0.2f},
    };
    for (const Case& c : cases)
    {
        GameTimer timer = MakeTimer();
        timer.Start();
        for (const Step step : c.steps)
        {
            g_Now += 100;
            timer.Update();
            switch (step)
            {
            case Hold: timer.Hold(true); break;
            case Release: timer.Hold(false); break;
            case Pause: timer.Stop(); break;
            case GoOn: timer.Start(); break;
            }
            EXPECT_TRUE(!timer.IsHeld() || timer.IsStopped()) << c.what;
        }
        EXPECT_EQ(timer.IsRunning(), c.runningAfter) << c.what;
        g_Now += 100;
        timer.Update();
        EXPECT_FLOAT_EQ(timer.GetElapsed(), c.runningAfter ? 0.1f : 0.0f) << c.what << ": the frame after";
        EXPECT_NEAR(timer.GetTotal(), c.totalAfter, 1e-5f) << c.what;
    }
}

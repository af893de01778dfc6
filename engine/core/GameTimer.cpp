/*
 * Turns performance-counter readings into frame and total seconds for one scene. Stop and Hold
 * each make the time stand still through StandStill, which records the counter. MoveOn resumes it
 * only when neither applies, adding the span stood still to m_PausedTime so that totals leave it
 * out. Update derives the elapsed and total time, and a frame count refreshed about once a second.
 */
#include "engine/core/GameTimer.h"

#include "platform/time/PerformanceCounter.h"

GameTimer::GameTimer() : GameTimer(&QueryPerformanceCounterValue, QueryPerformanceFrequencyValue()) {}

GameTimer::GameTimer(CounterSource source, std::int64_t frequency)
    : m_Source(source), m_SecondsPerCount(1.0f / static_cast<float>(frequency))
{
    // A new timer stands still until its scene is activated.
    Reset();
    Stop();
}

void GameTimer::Reset()
{
    const std::int64_t now = Now();
    m_BaseTime = now;
    m_PreviousTime = now;
    m_StopTime = 0;
    m_FpsTimer = 0.0f;
    m_FpsCount = 0;
    m_IsStopped = false;
    // A held timer still stands still from now on.
    if (m_IsHeld)
        m_StopTime = now;
}

void GameTimer::StandStill() { m_StopTime = Now(); }

void GameTimer::MoveOn()
{
    const std::int64_t now = Now();
    // Setting m_PreviousTime as well keeps the stood-still span out of the next frame's elapsed
    // time.
    m_PausedTime += now - m_StopTime;
    m_PreviousTime = now;
    m_StopTime = 0;
}

void GameTimer::Start()
{
    if (!m_IsStopped)
        return;
    m_IsStopped = false;
    if (!m_IsHeld)
        MoveOn();
}

void GameTimer::Stop()
{
    if (m_IsStopped)
        return;
    m_IsStopped = true;
    if (!m_IsHeld)
        StandStill();
}

void GameTimer::Hold(bool held)
{
    if (held == m_IsHeld)
        return;
    m_IsHeld = held;
    if (m_IsStopped)
        return;
    if (held)
        StandStill();
    else
        MoveOn();
}

void GameTimer::Update()
{
    if (IsStopped())
    {
        m_FPS = 0;
        m_ElapsedTime = 0.0f;
        // The total stays frozen at the moment the time stood still, less the pauses before it.
        m_TotalTime = ToSeconds(m_StopTime - m_PausedTime - m_BaseTime);
        return;
    }

    const std::int64_t now = Now();
    m_CurrentTime = now;
    m_ElapsedTime = ToSeconds(now - m_PreviousTime);
    m_PreviousTime = now;
    if (m_ElapsedTime < 0.0f)
        m_ElapsedTime = 0.0f;
    if (m_ForceElapsedUpperBound && m_ElapsedTime > m_ElapsedUpperBound)
        m_ElapsedTime = m_ElapsedUpperBound;
    m_TotalTime = ToSeconds(now - m_PausedTime - m_BaseTime);

    ++m_FpsCount;
    m_FpsTimer += m_ElapsedTime;
    if (m_FpsTimer >= 1.0f)
    {
        m_FPS = m_FpsCount;
        m_FpsCount = 0;
        // Subtracting keeps the overshoot: a tally that reaches 1.02 s carries 0.02 s into the
        // next second.
        m_FpsTimer -= 1.0f;
    }
}

#pragma once
#include <cstdint>

// Frame and total time of one scene from the performance counter. A stopped
// timer reports an elapsed time of 0, which is how the game pauses. A held
// timer stands still in the same way (the window is hidden), but holding
// leaves Start and Stop alone: released, it runs again only if it was
// started, so a game paused before or while it was held stays paused.
class GameTimer final
{
public:
    using CounterSource = std::int64_t (*)();

    GameTimer();
    // Tests pass their own counter.
    GameTimer(CounterSource source, std::int64_t frequency);

    void Reset();
    void Start();
    void Stop();
    void Hold(bool held);
    void Update();

    float GetElapsed() const { return m_ElapsedTime; }
    float GetTotal() const { return m_TotalTime; }
    int GetFPS() const { return m_FPS; }
    // Stopped or held: the time stands still.
    bool IsRunning() const { return !IsStopped(); }
    bool IsStopped() const { return m_IsStopped || m_IsHeld; }
    bool IsHeld() const { return m_IsHeld; }

    void ForceElapsedUpperbound(bool force, float upperBound = 0.03f)
    {
        m_ForceElapsedUpperBound = force;
        m_ElapsedUpperBound = upperBound;
    }

private:
    std::int64_t Now() const { return m_Source(); }
    // The time starts or stops standing still.
    void StandStill();
    void MoveOn();
    // Counter difference to seconds: 64-bit difference to double, to float,
    // then scaled in single precision.
    float ToSeconds(std::int64_t counts) const
    {
        return static_cast<float>(static_cast<double>(counts)) * m_SecondsPerCount;
    }

    CounterSource m_Source;
    float m_TotalTime = 0.0f;
    float m_ElapsedTime = 0.0f;
    float m_SecondsPerCount = 0.0f;
    bool m_ForceElapsedUpperBound = false;
    float m_ElapsedUpperBound = 0.03f;
    std::int64_t m_BaseTime = 0;
    std::int64_t m_PausedTime = 0;
    std::int64_t m_StopTime = 0;
    std::int64_t m_PreviousTime = 0;
    std::int64_t m_CurrentTime = 0;
    bool m_IsStopped = true;
    bool m_IsHeld = false;
    int m_FPS = 0;
    float m_FpsTimer = 0.0f;
    int m_FpsCount = 0;
};

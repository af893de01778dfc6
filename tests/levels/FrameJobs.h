#pragma once
// A test's plan for the real game, one job after the other: each job runs
// once a frame until it says it is done, within its share of frames. The
// game's clock is the test's: a job that wants time to pass says so.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class FrameJobs
{
public:
    // Microseconds of game time a running frame takes.
    static constexpr std::int64_t Step = 33333;
    std::int64_t clock = 0;
    std::vector<std::string> failures;

    bool Done() const { return m_Jobs.empty(); }

    // Runs the current job; true while there is work left.
    bool Tick()
    {
        if (m_Jobs.empty())
            return false;
        Job& job = m_Jobs.front();
        if (job.running)
            clock += Step;
        if (job.tick())
            m_Jobs.pop_front();
        else if (++job.frames > job.budget)
        {
            failures.push_back(job.name + ": not done within " + std::to_string(job.budget) + " frames");
            m_Jobs.clear();
        }
        return !m_Jobs.empty();
    }

    // Frames with the clock running (or standing still) until condition
    // holds; each frame runs it once.
    void Until(std::string name, int budget, bool running, std::function<bool()> condition)
    {
        m_Jobs.push_back({std::move(name), budget, running, std::move(condition)});
    }
    void Then(std::function<void()> action)
    {
        Until("step", 1, false,
              [action]
              {
                  action();
                  return true;
              });
    }
    void Wait(int frames, bool running)
    {
        Until("wait", frames + 1, running, [frames, n = 0]() mutable { return ++n >= frames; });
    }
    void Fail(const std::string& what) { failures.push_back(what); }

private:
    struct Job
    {
        std::string name;
        int budget;
        bool running;
        std::function<bool()> tick;
        int frames = 0;
    };
    std::deque<Job> m_Jobs;
};

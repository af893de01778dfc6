#pragma once
// Side-by-side timing for the benchmarks: each side does the same work, the
// sides take turns round after round (the order flips every round), and
// every run is timed three ways: wall time, the calling thread's CPU time
// and the whole process's CPU time (the GL driver's worker threads show up
// in the last one only). Minimum and median per side are printed, with the
// ratio of each side to the last one (the floor) and the range of the
// per-round ratios, so machine noise can be told from a real difference.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench
{
struct Times
{
    double Wall = 0;
    double Thread = 0;
    double Process = 0;
};

inline double Clock(clockid_t id)
{
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline Times Now() { return {Clock(CLOCK_MONOTONIC), Clock(CLOCK_THREAD_CPUTIME_ID), Clock(CLOCK_PROCESS_CPUTIME_ID)}; }

// Times only what lies between Start and Stop; several spans add up.
class Stopwatch
{
public:
    void Start() { m_Begin = Now(); }
    void Stop()
    {
        const Times end = Now();
        m_Total.Wall += end.Wall - m_Begin.Wall;
        m_Total.Thread += end.Thread - m_Begin.Thread;
        m_Total.Process += end.Process - m_Begin.Process;
    }
    const Times& Total() const { return m_Total; }

private:
    Times m_Begin;
    Times m_Total;
};

// The process's resident set.
inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

inline double Min(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// A count from the command line ("<name> N", at least least), else the
// given default.
inline int CountOption(int argc, char** argv, const char* name, int fallback, int least)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max(least, std::atoi(argv[i + 1]));
    return fallback;
}

// Rounds from the command line ("--rounds N"), else the given default.
inline int Rounds(int argc, char** argv, int fallback) { return CountOption(argc, argv, "--rounds", fallback, 1); }

// Frames per run or window from the command line ("--frames K"), else the
// given default.
inline int Frames(int argc, char** argv, int fallback, int least)
{
    return CountOption(argc, argv, "--frames", fallback, least);
}

// True when "--quick" was given: smaller sizes, for a smoke run.
inline bool Quick(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0)
            return true;
    return false;
}

// Sizes from the command line ("--sizes 100,1000"), else the given ones;
// "--quick" keeps those up to quickLimit.
inline std::vector<int> Sizes(int argc, char** argv, std::vector<int> fallback, int quickLimit)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--sizes") == 0)
        {
            std::vector<int> sizes;
            for (const char* p = argv[i + 1]; *p;)
            {
                char* end = nullptr;
                const long value = std::strtol(p, &end, 10);
                if (end == p)
                    break;
                if (value >= 0)
                    sizes.push_back(static_cast<int>(value));
                p = *end == ',' ? end + 1 : end;
            }
            if (!sizes.empty())
                return sizes;
        }
    if (Quick(argc, argv))
        std::erase_if(fallback, [quickLimit](int size) { return size > quickLimit; });
    return fallback;
}

struct Summary
{
    double WallMin = 0, WallMedian = 0, ThreadMin = 0, ThreadMedian = 0, ProcessMin = 0, ProcessMedian = 0;
};

class Comparison
{
public:
    // unit: what one run's times are divided by before printing (e.g. the
    // number of steps or frames in a run), named by unitName ("step").
    Comparison(std::string title, int rounds, double perRun = 1.0, std::string unitName = "run")
        : m_Title(std::move(title)), m_Rounds(rounds), m_PerRun(perRun), m_UnitName(std::move(unitName))
    {
    }

    // The last side added is the floor the others are compared with.
    void Side(std::string name, std::function<void(Stopwatch&)> run)
    {
        m_Sides.push_back({std::move(name), std::move(run), {}});
    }

    // One unrecorded warm-up run per side, then the rounds.
    void Run()
    {
        for (SideData& side : m_Sides)
        {
            Stopwatch warm;
            side.Body(warm);
        }
        for (int round = 0; round < m_Rounds; ++round)
        {
            for (std::size_t k = 0; k < m_Sides.size(); ++k)
            {
                const std::size_t i = round % 2 ? m_Sides.size() - 1 - k : k;
                Stopwatch watch;
                m_Sides[i].Body(watch);
                m_Sides[i].Samples.push_back(watch.Total());
            }
        }
    }

    Summary Summarize(std::size_t side) const
    {
        const auto pick = [&](double Times::*field)
        {
            std::vector<double> out;
            for (const Times& t : m_Sides[side].Samples)
                out.push_back(t.*field / m_PerRun);
            return out;
        };
        Summary s;
        s.WallMin = Min(pick(&Times::Wall));
        s.WallMedian = Median(pick(&Times::Wall));
        s.ThreadMin = Min(pick(&Times::Thread));
        s.ThreadMedian = Median(pick(&Times::Thread));
        s.ProcessMin = Min(pick(&Times::Process));
        s.ProcessMedian = Median(pick(&Times::Process));
        return s;
    }

    // Per-round ratios of side to the floor, for one clock.
    std::vector<double> RoundRatios(std::size_t side, double Times::*field) const
    {
        std::vector<double> out;
        const auto& a = m_Sides[side].Samples;
        const auto& b = m_Sides.back().Samples;
        for (std::size_t r = 0; r < a.size() && r < b.size(); ++r)
            if (b[r].*field > 0)
                out.push_back(a[r].*field / (b[r].*field));
        return out;
    }

    void Print() const
    {
        std::printf("\n== %s (%d rounds, times per %s in ms)\n", m_Title.c_str(), m_Rounds, m_UnitName.c_str());
        std::printf("  %-28s %10s %10s %10s %10s %10s %10s\n", "side", "wall min", "wall med", "cpu min", "cpu med",
                    "proc min", "proc med");
        for (std::size_t i = 0; i < m_Sides.size(); ++i)
        {
            const Summary s = Summarize(i);
            std::printf("  %-28s %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", m_Sides[i].Name.c_str(), s.WallMin * 1e3,
                        s.WallMedian * 1e3, s.ThreadMin * 1e3, s.ThreadMedian * 1e3, s.ProcessMin * 1e3,
                        s.ProcessMedian * 1e3);
        }
        const Summary floor = Summarize(m_Sides.size() - 1);
        for (std::size_t i = 0; i + 1 < m_Sides.size(); ++i)
        {
            const Summary s = Summarize(i);
            const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
            const auto range = [&](double Times::*field)
            {
                const std::vector<double> r = RoundRatios(i, field);
                return std::pair{r.empty() ? 0 : *std::min_element(r.begin(), r.end()),
                                 r.empty() ? 0 : *std::max_element(r.begin(), r.end())};
            };
            const auto [wallLow, wallHigh] = range(&Times::Wall);
            const auto [cpuLow, cpuHigh] = range(&Times::Thread);
            std::printf("  ratio %s / %s: wall min %.3f med %.3f [rounds %.3f..%.3f]; cpu min %.3f med %.3f "
                        "[rounds %.3f..%.3f]\n",
                        m_Sides[i].Name.c_str(), m_Sides.back().Name.c_str(), ratio(s.WallMin, floor.WallMin),
                        ratio(s.WallMedian, floor.WallMedian), wallLow, wallHigh, ratio(s.ThreadMin, floor.ThreadMin),
                        ratio(s.ThreadMedian, floor.ThreadMedian), cpuLow, cpuHigh);
        }
        std::fflush(stdout);
    }

private:
    struct SideData
    {
        std::string Name;
        std::function<void(Stopwatch&)> Body;
        std::vector<Times> Samples;
    };

    std::string m_Title;
    int m_Rounds;
    double m_PerRun;
    std::string m_UnitName;
    std::vector<SideData> m_Sides;
};
}

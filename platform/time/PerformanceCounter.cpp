/*
 * Counts steady_clock nanoseconds, so the frequency paired with the counter is always
 * 1'000'000'000 per second.
 */
#include "platform/time/PerformanceCounter.h"

#include <chrono>

std::int64_t QueryPerformanceCounterValue()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t QueryPerformanceFrequencyValue() { return 1'000'000'000; }

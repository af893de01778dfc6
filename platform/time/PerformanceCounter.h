#pragma once
#include <cstdint>

// The high-resolution counter the timers read: monotonic counts and their
// frequency per second.
std::int64_t QueryPerformanceCounterValue();
std::int64_t QueryPerformanceFrequencyValue();

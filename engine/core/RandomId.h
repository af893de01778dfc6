#pragma once
#include <cstdint>

// Component ids: uniform draws over the whole signed 32-bit range from one
// process-wide MT19937, seeded with the calendar time in seconds at start-up.
int GenerateRandomId();
// Restarts the sequence; two runs seeded alike draw the same ids.
void SeedRandomIds(std::uint32_t seed);

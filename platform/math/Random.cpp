#include "platform/math/Random.h"

#include <cstdint>

namespace
{
// The runtime's initial state: an unseeded program draws as if seeded with 1.
std::uint32_t g_State = 1;
}

void SeedRandom(unsigned int seed) { g_State = seed; }

int Random()
{
    g_State = g_State * 214013u + 2531011u;
    return static_cast<int>((g_State >> 16) & 0x7FFFu);
}

float RandomUnit() { return static_cast<float>(Random()) / static_cast<float>(RANDOM_MAX); }

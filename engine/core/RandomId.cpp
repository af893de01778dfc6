#include "engine/core/RandomId.h"

#include <climits>
#include <ctime>
#include <random>

namespace
{
std::mt19937& Twister()
{
    static std::mt19937 twister(static_cast<std::uint32_t>(std::time(nullptr)));
    return twister;
}
}

int GenerateRandomId()
{
    // INT_MIN + u with wrap-around: u with its top bit flipped, read as signed.
    const std::uint32_t u = Twister()();
    return static_cast<int>(u ^ 0x80000000u);
}

void SeedRandomIds(std::uint32_t seed) { Twister().seed(seed); }

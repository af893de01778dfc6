#include "gameplay/components/GameRandom.h"

#include <cstdlib>

int GameRandom::Next()
{
    // glibc's RAND_MAX is 2^31 - 1; its low bits are as random as its high ones.
    return std::rand() & Max;
}

float GameRandom::NextUnit()
{
    return static_cast<float>(Next()) / static_cast<float>(Max);
}

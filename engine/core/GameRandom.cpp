/*
 * Advances one shared 32-bit state by multiply-add, wrapping, and returns bits 16..30, so draws
 * lie in 0..Max.
 */
#include "engine/core/GameRandom.h"

#include <cstdint>

namespace
{
std::uint32_t g_State = 1;
}

void GameRandom::Seed(unsigned int seed) { g_State = seed; }

int GameRandom::Next()
{
    g_State = g_State * 214013u + 2531011u;
    return static_cast<int>((g_State >> 16) & static_cast<std::uint32_t>(Max));
}

float GameRandom::NextUnit() { return static_cast<float>(Next()) / static_cast<float>(Max); }

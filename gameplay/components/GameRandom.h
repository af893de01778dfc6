#pragma once

// The game's draws of the C generator, in the 15-bit range the level data
// was tuned for (0..32767, whatever RAND_MAX the C library has). Seeded by
// the entry point's srand.
namespace GameRandom
{
constexpr int Max = 32767;

int Next();
// Next() / Max as a float: 0..1, both ends included.
float NextUnit();
}

#pragma once

// The game's one generator of draws in 0..Max (particles, spawn forces,
// action ids): the classic linear congruential rule the game's data was
// tuned against, so a seed replays the same sequence whatever the C library
// (glibc's rand() has a far larger range, which would break every
// "Next() / 32767" in the game). One process-wide sequence, window thread
// only; the entry point seeds it once with the start time, and an unseeded
// program draws as if seeded with 1.
namespace GameRandom
{
constexpr int Max = 32767;

void Seed(unsigned int seed);
int Next();
// Next() / Max as a float: uniform on [0, 1], both ends included.
float NextUnit();
}

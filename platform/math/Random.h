#pragma once

// The C runtime generator the game's data was tuned against: the classic
// linear congruential rule with values 0..RANDOM_MAX (glibc's rand() has a
// far larger range, which would break every "Random() / 32767" in the game).
// One process-wide sequence, window thread only; a seed replays it.
constexpr int RANDOM_MAX = 32767;

void SeedRandom(unsigned int seed);
int Random();
// Random() / RANDOM_MAX: uniform on [0, 1].
float RandomUnit();

#pragma once
// The game's one random generator: state = state x 214013 + 2531011 (mod 2^32), kept in
// HandleTable::randomState and seeded from the tick count when the table is built. Every random
// choice of the game draws from it, so a level replays identically from the same seed.
// Main thread only.

#include <cstdint>

// A value in [min(a, b), max(a, b)], both ends included. Equal bounds return a without drawing.
int32_t RandomInt(int32_t a, int32_t b);
// A value in [min(a, b), max(a, b)], both ends reachable.
float RandomFloat(float a, float b);

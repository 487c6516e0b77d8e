#pragma once
// The C runtime's rand/srand as the game relies on them: one global linear
// congruential generator returning 0..32767, seeded with 1 until srand.

// Restarts the sequence; the same seed gives the same sequence.
void RuntimeSrand(unsigned seed);

// The next value of the sequence, 0..32767.
int RuntimeRand();

constexpr int RUNTIME_RAND_MAX = 0x7FFF;

#include "platform/win32/RuntimeRandom.h"

#include "core/Types.h"

namespace
{
constexpr u32 LCG_MULTIPLIER = 214013u;
constexpr u32 LCG_INCREMENT = 2531011u;

// Constant-initialised: the random tables draw from it in static initialisers.
u32 s_u32State = 1u;
} // namespace

void RuntimeSrand(unsigned seed)
{
    s_u32State = seed;
}

int RuntimeRand()
{
    // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
    s_u32State = s_u32State * LCG_MULTIPLIER + LCG_INCREMENT;
    return static_cast<int>((s_u32State >> 16) & RUNTIME_RAND_MAX);
}

#include "platform/win32/MMSystem.h"

#include <ctime>

namespace
{
// Constant-initialised, so that static initialisers of other units that read
// the clock see the real one.
DWORD (*s_pfnTickSource)() = nullptr;

DWORD MonotonicMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t u64Ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeping the low 32 bits is the wrap of the counter.
    return static_cast<DWORD>(u64Ms);
}
} // namespace

DWORD timeGetTime()
{
    return s_pfnTickSource ? s_pfnTickSource() : MonotonicMilliseconds();
}

MMRESULT timeBeginPeriod(UINT uPeriod)
{
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT uPeriod)
{
    return TIMERR_NOERROR;
}

void SetTickSource(DWORD (*pfnTickSource)())
{
    s_pfnTickSource = pfnTickSource;
}

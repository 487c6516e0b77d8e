// The clock of a game process that a whole-program test drives frame by
// frame. The tests load this library into the game they start (LD_PRELOAD;
// tests/app/FrameClock.h is their end of it); the game itself knows nothing
// of it and reads no setting of its own.
//
// - The game's own code reads a monotonic clock that stands still within a
//   frame and moves on by a fixed step each time the game presents a frame,
//   so that the same keys give the same game however fast the machine
//   draws. Every other caller (the GL driver's threads, SDL, the sound
//   library) keeps the real clock: they wait on timeouts measured by it.
// - After a presented frame, once the frames the test allowed are drawn, the
//   game waits for the test to allow more. Keys the test sends meanwhile are
//   read in the next frame: keys are tied to frames, not to seconds.
//
// Settings, from the environment the test starts the game with:
//   FRAME_CLOCK_FD       the game's end of a stream socket to the test. The
//                        game writes the number of frames presented so far
//                        (a native 32-bit number) each time it stops, and
//                        reads the number of frames after which to stop
//                        next. Once the test closes its end the game runs
//                        freely, still on the stepped clock.
//   FRAME_CLOCK_STEP_MS  the step (20 ms when not set).

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <link.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr std::int64_t NS_PER_MS = 1000000;
constexpr std::int64_t NS_PER_SECOND = 1000000000;
constexpr std::int64_t DEFAULT_STEP_MS = 20;
// The clock starts a second in, as the in-process tests' fake clock does:
// nothing in the game reads a time of 0 as "never".
constexpr std::int64_t START_NS = NS_PER_SECOND;

// The address range of the program's own code (its executable segments).
std::uintptr_t s_u64CodeStart = 0;
std::uintptr_t s_u64CodeEnd = 0;
std::atomic<std::int64_t> s_s64NowNs{START_NS};
std::int64_t s_s64StepNs = DEFAULT_STEP_MS * NS_PER_MS;
int s_nFd = -1;
std::uint32_t s_u32Presented = 0;
std::uint32_t s_u32StopAt = 0;

int FindProgramCode(dl_phdr_info* pInfo, size_t, void*)
{
    // The first object listed is the program itself.
    for (int i = 0; i < pInfo->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = pInfo->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X))
        {
            continue;
        }
        const std::uintptr_t u64Start = pInfo->dlpi_addr + header.p_vaddr;
        const std::uintptr_t u64End = u64Start + header.p_memsz;
        s_u64CodeStart = s_u64CodeStart == 0 || u64Start < s_u64CodeStart ? u64Start : s_u64CodeStart;
        s_u64CodeEnd = u64End > s_u64CodeEnd ? u64End : s_u64CodeEnd;
    }
    return 1;
}

// Before the program's own initialisers, which may read the clock. Nothing
// here allocates: the sanitizer's runtime may not be ready yet.
__attribute__((constructor)) void ReadSettings()
{
    dl_iterate_phdr(FindProgramCode, nullptr);
    if (const char* pStep = std::getenv("FRAME_CLOCK_STEP_MS"))
    {
        const long s32Step = std::strtol(pStep, nullptr, 10);
        if (s32Step > 0)
        {
            s_s64StepNs = s32Step * NS_PER_MS;
        }
    }
    if (const char* pFd = std::getenv("FRAME_CLOCK_FD"))
    {
        s_nFd = static_cast<int>(std::strtol(pFd, nullptr, 10));
    }
}

bool IsProgramCode(const void* pAddress)
{
    const auto u64Address = reinterpret_cast<std::uintptr_t>(pAddress);
    return u64Address >= s_u64CodeStart && u64Address < s_u64CodeEnd;
}

bool IsMonotonic(clockid_t clock)
{
    return clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW || clock == CLOCK_MONOTONIC_COARSE ||
           clock == CLOCK_BOOTTIME;
}

template <class TFunction>
TFunction Next(const char* pName)
{
    return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, pName));
}

bool WriteWhole(const void* pData, size_t uSize)
{
    const char* pBytes = static_cast<const char*>(pData);
    while (uSize > 0)
    {
        const ssize_t nWritten = write(s_nFd, pBytes, uSize);
        if (nWritten < 0 && errno == EINTR)
        {
            continue;
        }
        if (nWritten <= 0)
        {
            return false;
        }
        pBytes += nWritten;
        uSize -= static_cast<size_t>(nWritten);
    }
    return true;
}

bool ReadWhole(void* pData, size_t uSize)
{
    char* pBytes = static_cast<char*>(pData);
    while (uSize > 0)
    {
        const ssize_t nRead = read(s_nFd, pBytes, uSize);
        if (nRead < 0 && errno == EINTR)
        {
            continue;
        }
        if (nRead <= 0)
        {
            return false;
        }
        pBytes += nRead;
        uSize -= static_cast<size_t>(nRead);
    }
    return true;
}

// Until the X server has done everything the game asked of it, the frame
// just presented among it: a test that looks at the window then sees it.
void FinishDrawing(SDL_Window* pWindow)
{
    using GetWMInfo = SDL_bool (*)(SDL_Window*, SDL_SysWMinfo*);
    using Sync = int (*)(Display*, Bool);
    static const auto pfnGetWMInfo = reinterpret_cast<GetWMInfo>(dlsym(RTLD_DEFAULT, "SDL_GetWindowWMInfo"));
    static const auto pfnSync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (pfnGetWMInfo && pfnSync && pfnGetWMInfo(pWindow, &info) && info.subsystem == SDL_SYSWM_X11)
    {
        pfnSync(info.info.x11.display, False);
    }
}

// Tells the test how far the game got and waits for leave to go on. A test
// that has gone lets the game run freely.
void Stop()
{
    if (!WriteWhole(&s_u32Presented, sizeof(s_u32Presented)) || !ReadWhole(&s_u32StopAt, sizeof(s_u32StopAt)))
    {
        close(s_nFd);
        s_nFd = -1;
    }
}
} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* pTime)
{
    if (IsMonotonic(clock) && IsProgramCode(__builtin_return_address(0)))
    {
        const std::int64_t s64Now = s_s64NowNs.load();
        pTime->tv_sec = static_cast<time_t>(s64Now / NS_PER_SECOND);
        pTime->tv_nsec = static_cast<long>(s64Now % NS_PER_SECOND);
        return 0;
    }
    static const auto pfnReal = Next<int (*)(clockid_t, timespec*)>("clock_gettime");
    return pfnReal(clock, pTime);
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* pWindow)
{
    static const auto pfnReal = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    pfnReal(pWindow);
    s_s64NowNs += s_s64StepNs;
    ++s_u32Presented;
    if (s_nFd >= 0 && s_u32Presented >= s_u32StopAt)
    {
        FinishDrawing(pWindow);
        Stop();
    }
}

/*
 * Keeps game time as a millisecond count, advanced by the system counter's change since the last
 * stamp, with seconds derived from it on demand. Init raises the system timer resolution and
 * starts from zero; Release lowers it again only if Init ran. Resume and the setters re-stamp, so
 * time spent paused is not counted.
 */
#include "core/Timer.h"

#include "platform/win32/MMSystem.h"

namespace
{
constexpr UINT TIMER_RESOLUTION_MS = 1;
constexpr f32 SECONDS_PER_MS = 0.001f;
constexpr f64 SECONDS_PER_MS_DOUBLE = 0.001;
} // namespace

// g_Timer is built with the other engine globals, in their order (app/EngineGlobals.cpp).

CTimer::~CTimer()
{
    CTimer::Release();
}

bool CTimer::Init()
{
    if (m_bInit)
    {
        return false;
    }
    timeBeginPeriod(TIMER_RESOLUTION_MS);
    Restart();
    m_bInit = true;
    return true;
}

f32 CTimer::GetTime()
{
    if (m_bReady)
    {
        // The seconds are brought up to date only here and in the setters, so calling GetTimeMs
        // alone leaves them behind.
        UpdateElapsed();
        UpdateSeconds();
    }
    return m_f32ElapsedSeconds;
}

f64 CTimer::GetTimeDouble()
{
    if (m_bReady)
    {
        UpdateElapsed();
        UpdateSeconds();
    }
    return m_f64ElapsedSeconds;
}

u32 CTimer::GetTimeMs()
{
    if (m_bReady)
    {
        UpdateElapsed();
    }
    return m_u32Elapsed;
}

bool CTimer::Release()
{
    if (m_bInit)
    {
        timeEndPeriod(TIMER_RESOLUTION_MS);
    }
    // Only the flags are reset; the counted time stays until Clear.
    return CStdInterface::Clear();
}

bool CTimer::Clear()
{
    m_u32Elapsed = 0;
    m_u32Stamp = 0;
    m_f32ElapsedSeconds = 0.0f;
    m_f64ElapsedSeconds = 0.0;
    return CStdInterface::Clear();
}

void CTimer::Pause()
{
    m_bReady = false;
}

void CTimer::Resume()
{
    m_u32Stamp = timeGetTime();
    m_bReady = true;
}

void CTimer::Restart()
{
    m_u32Elapsed = 0;
    m_f32ElapsedSeconds = 0.0f;
    m_f64ElapsedSeconds = 0.0;
    Resume();
}

void CTimer::SetTimeMs(u32 u32Milliseconds)
{
    m_u32Elapsed = u32Milliseconds;
    UpdateSeconds();
    m_u32Stamp = timeGetTime();
}

void CTimer::SetTime(f32 f32Seconds)
{
    m_f32ElapsedSeconds = f32Seconds;
    m_f64ElapsedSeconds = f32Seconds;
    // Through a signed 64-bit value, so that a negative time wraps instead of
    // being undefined.
    m_u32Elapsed = static_cast<u32>(static_cast<s64>(f32Seconds * 1000.0f));
    // Counting starts again from now; for example 1.5 s stores 1500 ms, and -0.5 s stores
    // 4294966796.
    m_u32Stamp = timeGetTime();
}

void CTimer::UpdateElapsed()
{
    // Unsigned subtraction: the wrap of the system counter costs nothing.
    const u32 u32Now = timeGetTime();
    // For example, stamp 4294967290 and now 6 add 12 ms.
    m_u32Elapsed += u32Now - m_u32Stamp;
    m_u32Stamp = u32Now;
}

void CTimer::UpdateSeconds()
{
    // An f32 holds whole milliseconds exactly only up to 2^24 (about 4.7 hours); the f64 copy
    // keeps them all.
    m_f32ElapsedSeconds = static_cast<f32>(m_u32Elapsed) * SECONDS_PER_MS;
    m_f64ElapsedSeconds = static_cast<f64>(m_u32Elapsed) * SECONDS_PER_MS_DOUBLE;
}

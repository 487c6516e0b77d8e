#pragma once
// The millisecond clock of the game, counted from the system counter with a
// 1 ms timer resolution. The frame clock and the game clock take differences
// between its readings.

#include "core/StdInterface.h"
#include "core/Types.h"

// m_bInit: the timer resolution has been raised. m_bReady: the clock runs.
class CTimer : public CStdInterface
{
public:
    // Constant-initialised, so that the clock is zero and stopped before any
    // static initialiser could read it.
    constexpr CTimer() = default;
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;
    ~CTimer();

    // False when already initialised; otherwise starts the clock from zero.
    bool Init();

    // A running clock first counts the time since the last reading; a
    // stopped one returns what it last counted.
    f32 GetTime();
    f64 GetTimeDouble();
    u32 GetTimeMs();

    bool Release() override;
    bool Clear() override;

    // Stops counting; the time since the last reading is not counted.
    void Pause();
    void Resume();
    void Restart();
    void SetTimeMs(u32 u32Milliseconds);
    void SetTime(f32 f32Seconds);

    u32 m_u32Elapsed = 0;
    u32 m_u32Stamp = 0;
    f32 m_f32ElapsedSeconds = 0.0f;
    f64 m_f64ElapsedSeconds = 0.0;

private:
    void UpdateElapsed();
    void UpdateSeconds();
};

extern CTimer g_Timer;

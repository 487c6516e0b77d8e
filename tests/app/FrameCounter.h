#pragma once
// A window's frames, counted as the X server reports the window drawn to:
// a game presents each frame it draws into its window once. Spoken to the
// server through libxcb, which every X client has; the damage extension's
// own client library is not installed everywhere the tests run.

#include <chrono>
#include <string>

struct xcb_connection_t;

class CFrameCounter
{
public:
    // A connection of its own to the display, watching the window.
    CFrameCounter(const std::string& displayName, unsigned long window);
    ~CFrameCounter();
    CFrameCounter(const CFrameCounter&) = delete;
    CFrameCounter& operator=(const CFrameCounter&) = delete;

    // False when the display or its damage extension could not be had.
    bool IsReady() const { return m_u32Damage != 0; }
    // Waits until the window has been drawn that many times from now on;
    // false when it was not before the deadline or the window went.
    bool Wait(int nFrames, std::chrono::steady_clock::time_point deadline);

private:
    // Everything drawn so far forgotten, and every note of it that was on
    // its way taken.
    void Forget();
    // Of an event's type byte.
    bool IsFrame(unsigned char u8ResponseType) const;

    unsigned long m_Window;
    xcb_connection_t* m_pConnection = nullptr;
    unsigned int m_u32Damage = 0;
    unsigned char m_u8FirstEvent = 0;
};

#pragma once
// timeGetTime on a clock that moves only when the test moves it, for the life
// of the object; the real clock comes back afterwards.

#include "platform/win32/MMSystem.h"

class CFakeTicks
{
public:
    explicit CFakeTicks(DWORD dwStart)
    {
        s_dwNow = dwStart;
        SetTickSource(Now);
    }
    ~CFakeTicks() { SetTickSource(nullptr); }
    CFakeTicks(const CFakeTicks&) = delete;
    CFakeTicks& operator=(const CFakeTicks&) = delete;

    void Set(DWORD dwNow) { s_dwNow = dwNow; }
    void Advance(DWORD dwMs) { s_dwNow += dwMs; }

private:
    // The tick source is a plain function, so the time it reads is shared.
    static DWORD Now() { return s_dwNow; }

    static inline DWORD s_dwNow = 0;
};

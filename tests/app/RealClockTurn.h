#pragma once
// One game on the real clock at a time on this machine. The tests that
// drive the game as a program of its own time it by the wall clock, and a
// second such game beside it (another process of the shuffled run, another
// ctest job, another checkout's run) makes both games' frames long enough
// to miss what the tests wait for. A test holds its turn from before the
// game starts until the game is gone; the others wait, idle, for it.

#include <string>

class CRealClockTurn
{
public:
    // Waits for the turn, taken on a lock file in the system's temporary
    // folder. Without the file there is no waiting, and no turn.
    CRealClockTurn();
    ~CRealClockTurn();
    CRealClockTurn(const CRealClockTurn&) = delete;
    CRealClockTurn& operator=(const CRealClockTurn&) = delete;

private:
    int m_nFd = -1;
};

#pragma once
// The test's end of the clock a whole-program test runs the game on
// (tests/frameclock): the game's time moves by a fixed step at each frame it
// presents, and the game stops after the frames the test allowed until the
// test allows more. The game is started with Environment() and with
// GameEnd() kept open in it (CChildProcess::Start's inherited descriptor).

#include <chrono>
#include <string>
#include <vector>

class CFrameClock
{
public:
    // The game's time for one frame.
    static constexpr int FRAME_MS = 20;

    CFrameClock();
    // The game, if it still runs, goes on freely.
    ~CFrameClock();
    CFrameClock(const CFrameClock&) = delete;
    CFrameClock& operator=(const CFrameClock&) = delete;

    // False when the socket or the library is missing.
    bool IsReady() const { return m_nTest >= 0 && !Library().empty(); }
    // The environment with what loads the clock into the game.
    std::vector<std::string> Environment(std::vector<std::string> environment) const;
    int GameEnd() const { return m_nGame; }
    // Once the game is started: this process keeps only its own end.
    void GameStarted();
    // Waits until the game has presented its first frame and stopped there;
    // false when it ended first or not in time.
    bool WaitForFirstFrame();
    // Lets the game present that many more frames and waits until it has;
    // false when it ended first or not in time, after which every call is
    // false.
    bool Run(int nFrames);
    // The frames that take at least that much of the game's time.
    static int FramesFor(std::chrono::milliseconds duration);
    // The frames presented so far.
    unsigned Frames() const { return m_u32Presented; }
    // The game runs on by itself from now on, at its own speed, the clock
    // still stepping with its frames: what a test does while the game ends.
    void Release();

    // The library's file.
    static std::string Library();

private:
    bool ReadPresented();

    int m_nTest = -1;
    int m_nGame = -1;
    unsigned m_u32Presented = 0;
};

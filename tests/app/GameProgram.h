#pragma once
// The game as a program of its own, the real executable, on a virtual
// display and on the tests' frame clock (app/FrameClock.h): its time moves
// by CFrameClock::FRAME_MS with each frame it presents, and it draws only the
// frames the test lets it draw. So the same keys at the same frames give the
// same game whatever the machine's speed or load; nothing a test does may
// wait on the wall clock for the game.
//
// A whole-program test:
//     CVirtualDisplay display(1024, 768);   // an X server of the test's own
//     CGameProgram game(display);
//     ASSERT_TRUE(game.Start(folder));      // a copy of the run folder (CopyRunFolder)
//     game.Play(800ms);                     // the game's time, in frames
//     game.Hold("Return", 100ms);           // down for that long, then up
//     const CPng level = game.PlayUntil(IsLevelShown);
//     EXPECT_EQ(game.Close(), 0);
// Keys are sent while the game stands between two frames and are read in
// the next one. Keys pressed and let go by Keys() are both seen in one frame:
// the window's messages see a press, the devices' state may not; a press a
// device must see is held for a frame or more (Hold, KeyDown and KeyUp).
// Screenshots by the game's Alt+S are written in the frames after the keys;
// Picture() reads the window as the last frame left it.

#include "app/ChildProcess.h"
#include "app/FrameClock.h"
#include "app/VirtualDisplay.h"
#include "support/PngFile.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGameProgram
{
public:
    // Longer than anything a test waits for in the game takes, in the game's
    // time: PlayUntil gives up after it.
    static constexpr std::chrono::milliseconds PLAY_LIMIT{60000};

    explicit CGameProgram(const CVirtualDisplay& display) : m_Display(display) {}
    CGameProgram(const CGameProgram&) = delete;
    CGameProgram& operator=(const CGameProgram&) = delete;

    // The program started in the folder, which is its working directory and
    // takes its "stdout.txt" and "stderr.txt", with "NAME=value" variables
    // added for its libraries. Launch returns once it runs (a start-up that
    // fails ends it before its first frame); Start waits for its first
    // frame and window, and gives the window the keyboard focus as a window
    // manager would. A game started again leaves the earlier one ended.
    bool Launch(const std::string& folder, const std::vector<std::string>& variables = {});
    bool Start(const std::string& folder, const std::vector<std::string>& variables = {});

    unsigned long Window() const { return m_Window; }
    // The frames presented since the start.
    unsigned Frames() const { return m_pClock->Frames(); }
    // What the program wrote to its standard error so far.
    std::string Errors() const;

    // The game plays on for that many frames, or for the frames that make
    // that much of its time; false when it ended or did not draw them.
    bool PlayFrames(int nFrames);
    bool Play(std::chrono::milliseconds duration);
    // The window as the last frame left it.
    CPng Picture() const;
    // The window's picture now and after each frame until one shows what is
    // awaited, for at most the game's time given; the last picture taken.
    CPng PlayUntil(const std::function<bool(const CPng&)>& awaited,
                   std::chrono::milliseconds limit = PLAY_LIMIT);
    // Frames until the file (in the game's folder) is there and readable as
    // a picture; an empty picture when it did not come within a second of
    // the game's time.
    CPng PlayUntilPictureFile(const std::string& name);

    // Keys as xdotool names them ("alt+s", "shift+d", "Up+Right").
    bool Keys(const std::string& keys) const { return m_Display.SendKeys(keys); }
    bool KeyDown(const std::string& keys) const { return m_Display.KeyDown(keys); }
    bool KeyUp(const std::string& keys) const { return m_Display.KeyUp(keys); }
    // Down for that much of the game's time, then up.
    bool Hold(const std::string& keys, std::chrono::milliseconds duration);
    // The mouse wheel turned over the window, a notch a frame as a hand
    // turns it: the game takes the turns that come in one frame as one
    // (see CVirtualDisplay::TurnWheel for the direction).
    bool TurnWheel(int nNotches);
    bool Focus() const { return m_Display.Focus(m_Window); }

    // The game runs on by itself, at its own speed, from now on: for what
    // comes from outside it, such as the server going away.
    void Release() { m_pClock->Release(); }
    // The window closed as the window manager closes it, then the game's
    // end: its exit status, -1 when it did not end in time.
    int Close();
    // The game runs on by itself until it ends: its exit status, -1 when it
    // did not end in time.
    int WaitForExit();

private:
    const CVirtualDisplay& m_Display;
    // A clock for each start.
    std::unique_ptr<CFrameClock> m_pClock = std::make_unique<CFrameClock>();
    CChildProcess m_Process;
    std::string m_Folder;
    unsigned long m_Window = 0;
};

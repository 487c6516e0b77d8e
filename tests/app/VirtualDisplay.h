#pragma once
// An X server of its own for one whole-program test, so that input sent to
// the game's window reaches nothing else and the screen has the size the
// test needs. Windows on it are found, typed into and asked to close, and
// their frames counted and looked at as they are drawn.

#include "app/ChildProcess.h"
#include "support/PngFile.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Where a window lies on the screen and its size, as the X server has it.
struct WindowGeometry
{
    int m_nX;
    int m_nY;
    int m_nWidth;
    int m_nHeight;
    bool m_bViewable; // mapped, and so are its ancestors
};

class CVirtualDisplay
{
public:
    // The frames until a key pressed or let go has surely been read: the
    // game reads the keys at the start of a frame, so in the one after the
    // frame that was being drawn as the key came, at the latest, and a frame
    // more for the request that drew it to have been behind the key at the X
    // server.
    static constexpr int FRAMES_A_KEY_TAKES = 3;

    CVirtualDisplay(int nWidth, int nHeight);
    ~CVirtualDisplay();
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

    bool IsRunning() const { return !m_Name.empty(); }
    // ":N", as DISPLAY takes it.
    const std::string& Name() const { return m_Name; }

    // The first window of the process once it is shown; 0 when none
    // appeared in time.
    unsigned long WaitForWindow(pid_t pid) const;
    // Waits until the window's pixel a sixteenth of the way in and seven
    // eighths of the way down (below a level's ground, inside the main
    // menu's frame) has the colour (a frame was presented), then gives the
    // window the keyboard focus as a window manager would.
    bool WaitForFrame(unsigned long window, unsigned char r, unsigned char g, unsigned char b) const;
    // Gives the window the keyboard focus, as a window manager would.
    bool Focus(unsigned long window) const;
    // The window's place and size; false when the server does not know it.
    // Without a window manager a top-level window's place is the screen's.
    bool GetGeometry(unsigned long window, WindowGeometry* pGeometry) const;
    // Waits until the window has been drawn that many times more (each frame
    // the game presents is one); false when it was not in time. The game
    // runs at whatever speed the machine allows: waiting for its frames, not
    // for a time, is what keeps a test sure on a busy machine.
    bool WaitForFrames(unsigned long window, int nFrames) const;
    // A picture of the window after each frame drawn until one shows what is
    // awaited; the last one taken, which the caller checks.
    CPng WaitForPicture(unsigned long window, const std::function<bool(const CPng&)>& awaited) const;
    // A picture of the window now and after each frame that nextFrame has
    // the game draw, until one shows what is awaited or nextFrame is false;
    // the last one taken.
    CPng WatchFrames(unsigned long window, const std::function<bool(const CPng&)>& awaited,
                     const std::function<bool()>& nextFrame) const;
    // The window's picture as it is now.
    CPng Picture(unsigned long window) const;
    // Key presses as xdotool names them ("alt+s"), to the focused window.
    bool SendKeys(const std::string& keys) const;
    // Keys as xdotool names them ("Right", "shift+d"), pressed and left
    // down until KeyUp lets them go: the game sees them held.
    bool KeyDown(const std::string& keys) const;
    bool KeyUp(const std::string& keys) const;
    // The keys held down for that long and for frames enough that the game
    // read them down at least once, however slow its frames, then let go.
    // Window 0, for a window whose frames cannot be seen: the time alone.
    bool HoldKeys(unsigned long window, const std::string& keys, std::chrono::milliseconds duration) const;
    // The mouse wheel turned over the window's middle, a notch at a time:
    // away from the user for a positive count, towards the user otherwise.
    bool TurnWheel(unsigned long window, int nNotches) const;
    // A and B pressed and released in turn, that many presses, through the
    // X server's test extension: an event every 200 microseconds.
    bool SendKeyBurst(int nPresses) const;
    // What the window manager's close button asks of a window.
    bool RequestClose(unsigned long window) const;
    // Another program destroying the window.
    bool DestroyWindow(unsigned long window) const;
    // The X server goes away under its clients.
    void StopServer() { m_Server.Kill(); }

private:
    CChildProcess m_Server;
    std::string m_Name;
};

// The program's path from PATH; empty when it is not installed.
std::string FindProgram(const std::string& name);

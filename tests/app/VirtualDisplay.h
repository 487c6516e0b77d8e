#pragma once
// An X server of its own for one whole-program test, so that input sent to
// the game's window reaches nothing else and the screen has the size the
// test needs. Windows on it are found, typed into and asked to close.

#include "app/ChildProcess.h"

#include <chrono>
#include <string>
#include <vector>

class CVirtualDisplay
{
public:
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
    // Key presses as xdotool names them ("alt+s"), to the focused window.
    bool SendKeys(const std::string& keys) const;
    // Keys as xdotool names them ("Right", "shift+d"), pressed and left
    // down until KeyUp lets them go: the game sees them held.
    bool KeyDown(const std::string& keys) const;
    bool KeyUp(const std::string& keys) const;
    // The keys held down for that long, then let go.
    bool HoldKeys(const std::string& keys, std::chrono::milliseconds duration) const;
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
    std::vector<std::string> Environment() const;

    CChildProcess m_Server;
    std::string m_Name;
};

// The program's path from PATH; empty when it is not installed.
std::string FindProgram(const std::string& name);

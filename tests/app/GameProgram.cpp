/*
 * Runs the game executable under test and moves it only by frames of its frame clock. Launch ends
 * any earlier process, makes a fresh clock, builds the environment from the clock's variables,
 * DISPLAY and the caller's variables, and starts the process in the folder. Start then waits for
 * the first frame and the window. Play, key and wheel methods step the game through PlayFrames.
 * Close and WaitForExit release the clock and wait for the exit status.
 */
#include "app/GameProgram.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// A sanitizer build that releases everything on a busy machine.
constexpr auto EXIT_TIMEOUT = std::chrono::seconds(60);
// An Alt+S is read and its picture written within a few frames.
constexpr auto PICTURE_FILE_LIMIT = std::chrono::milliseconds(1000);

// The variable ("NAME=value") in place of any of the same name: the first
// of a name is the one a program reads.
void Set(std::vector<std::string>& environment, const std::string& variable)
{
    // The '=' is kept in the prefix, so "NAME=1" replaces "NAME=0" but not "NAMES=0".
    const std::string prefix = variable.substr(0, variable.find('=') + 1);
    for (std::string& existing : environment)
    {
        // A starts-with test: the match must begin at position 0.
        if (existing.rfind(prefix, 0) == 0)
        {
            existing = variable;
            return;
        }
    }
    environment.push_back(variable);
}
} // namespace

bool CGameProgram::Launch(const std::string& folder, const std::vector<std::string>& variables)
{
    m_Process.Kill();
    // A new clock for each start, so Frames() counts from this game's start.
    m_pClock = std::make_unique<CFrameClock>();
    m_Folder = folder;
    m_Window = 0;
    if (!m_Display.IsRunning() || !m_pClock->IsReady())
    {
        return false;
    }
    // DISPLAY goes in before the caller's variables, so a caller's DISPLAY replaces it through
    // Set.
    std::vector<std::string> environment = m_pClock->Environment(EnvironmentWith("DISPLAY", m_Display.Name()));
    for (const std::string& variable : variables)
    {
        Set(environment, variable);
    }
    const bool bStarted = m_Process.Start({GAME_EXECUTABLE}, environment, folder, folder + "/stdout.txt",
                                          folder + "/stderr.txt", m_pClock->GameEnd());
    m_pClock->GameStarted();
    return bStarted;
}

bool CGameProgram::Start(const std::string& folder, const std::vector<std::string>& variables)
{
    if (!Launch(folder, variables) || !m_pClock->WaitForFirstFrame())
    {
        return false;
    }
    m_Window = m_Display.WaitForWindow(m_Process.Pid());
    // A window id of 0 means no window was found, and focus is not tried.
    return m_Window != 0 && Focus();
}

std::string CGameProgram::Errors() const
{
    std::ifstream file(m_Folder + "/stderr.txt");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool CGameProgram::PlayFrames(int nFrames)
{
    return m_pClock->Run(nFrames);
}

bool CGameProgram::Play(std::chrono::milliseconds duration)
{
    return PlayFrames(CFrameClock::FramesFor(duration));
}

CPng CGameProgram::Picture() const
{
    return m_Display.Picture(m_Window);
}

CPng CGameProgram::PlayUntil(const std::function<bool(const CPng&)>& awaited, std::chrono::milliseconds limit)
{
    int nLeft = CFrameClock::FramesFor(limit);
    // With nLeft at 2, two frames are played; the third call sees 0 and stops watching.
    return m_Display.WatchFrames(m_Window, awaited, [this, &nLeft] { return nLeft-- > 0 && PlayFrames(1); });
}

CPng CGameProgram::PlayUntilPictureFile(const std::string& name)
{
    CPng picture;
    const std::string path = m_Folder + "/" + name;
    // The file is read once more than frames are played. With 2 frames: read, play, read, play,
    // read, then stop.
    for (int nLeft = CFrameClock::FramesFor(PICTURE_FILE_LIMIT); nLeft >= 0; --nLeft)
    {
        if (ReadPng(path, &picture))
        {
            return picture;
        }
        if (nLeft == 0 || !PlayFrames(1))
        {
            break;
        }
    }
    return CPng();
}

bool CGameProgram::Hold(const std::string& keys, std::chrono::milliseconds duration)
{
    // At least one frame, so a zero duration still lets the devices see the press.
    return KeyDown(keys) && PlayFrames(std::max(CFrameClock::FramesFor(duration), 1)) && KeyUp(keys);
}

bool CGameProgram::TurnWheel(int nNotches)
{
    const int nNotch = nNotches > 0 ? 1 : -1;
    // A count of -3 gives three notches of -1. A count of 0 turns nothing and returns true.
    for (int i = 0; i < std::abs(nNotches); ++i)
    {
        if (!m_Display.TurnWheel(m_Window, nNotch) || !PlayFrames(1))
        {
            return false;
        }
    }
    return true;
}

int CGameProgram::Close()
{
    const bool bAsked = m_Display.RequestClose(m_Window);
    const int nStatus = WaitForExit();
    // The exit is waited for even when the close request failed, but the result is then -1.
    return bAsked ? nStatus : -1;
}

int CGameProgram::WaitForExit()
{
    // The clock lets the game run freely first, so the game can reach its end without further
    // frame steps.
    Release();
    m_Window = 0;
    return m_Process.Wait(EXIT_TIMEOUT);
}

#pragma once
// The game in this process, started as the entry point starts it, in a copy
// of the staged run folder that is the working directory for the object's
// lifetime, on the X display. The destructor ends it as the entry point and
// the exit-time destructors do, and leaves every global as the program finds
// it at start-up. Frame() is one iteration of the main loop. The game opens
// on its main menu; EnterLevel goes on into a level.

#include "support/TempDir.h"
#include "support/UpwardHooks.h"

#include <string>

class CStartedGame
{
public:
    CStartedGame();
    ~CStartedGame();
    CStartedGame(const CStartedGame&) = delete;
    CStartedGame& operator=(const CStartedGame&) = delete;

    // False, with the reason in Failure(), when there is no display or the
    // window could not be made. Start-up failures past the window end the
    // process, as in the program.
    bool IsStarted() const { return m_bStarted; }
    const std::string& Failure() const { return m_Failure; }
    const CTempDir& Folder() const { return m_Folder; }

    // False once the quit message has come.
    static bool Frame();
    // The level, entered as the menus enter it: the switch behind the
    // loading screen, then a frame, in which the in-game menu takes over.
    static void EnterLevel(const char* pName);

private:
    // Start-up installs the game's hooks; they go when the game ends.
    CInstalledUpwardHooks m_Hooks;
    CTempDir m_Folder;
    bool m_bStarted = false;
    std::string m_Failure;
};

// Copies the staged run folder, the program itself excepted, into the folder.
void CopyRunFolder(const std::string& toFolder);

#pragma once
// The game object: start-up, the per-frame update and draw, pause, display
// mode changes and shutdown.

#include "core/DisplayMode.h"
#include "core/StdInterface.h"
#include "core/Types.h"

#include <string>

class CFont;
class CPlayer;
struct PendingLevel;
class CLevel;

// Pause reasons are bits; the game runs only while none is set.
constexpr u8 PAUSE_REASON_WINDOW = 1; // minimising, menu loops, moving and sizing
constexpr u8 PAUSE_REASON_GAME = 2;   // scripted pauses: the menus and events that hold the game
constexpr u8 PAUSE_REASON_KEY = 4;    // the Pause key

class CGame : public CStdInterface
{
public:
    // Constant-initialised: the game object is all zero before any static
    // initialiser runs.
    constexpr CGame() = default;
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;
    ~CGame();

    // Zeroes the game clock, the pause reasons and the current level; the
    // two flags stay.
    bool Clear() override;
    // Saves the configuration and lets go of everything the game made since
    // Init or LoadAssets began, also after a fatal error half-way through
    // them; a second call does nothing. Before either began there is
    // nothing to release and the configuration is not written, so that a
    // fatal error while "config.ini" is read leaves the file as it was.
    bool Release() override;

    // Brings up the clock, the display, input and sound and loads the global
    // assets. Whatever it cannot go on without ends the program, so it
    // returns true.
    bool Init();
    bool InitDisplay();
    // The global asset scripts, in their fixed order, and the menu lists.
    void LoadAssets();
    // The player asset "Zandrel" becomes g_pPlayer (its absence ends the
    // program), and the player camera, active from now on, follows it.
    void InitPlayer();

    void Update();
    void Draw();
    // The level's 3D passes in their fixed order, with a level running.
    void DrawMeshes();
    // Once a level is read, what its passes may draw later than its first
    // frame, drawn where nothing shows, so that the device has built what
    // those draws ask of it before play begins (see GameDrawMeshes.cpp).
    void PrepareDraws(const CLevel& level);
    // The frame rate (Alt+F) and the player's lines (Alt+D) in the font
    // "Test"; the frame draws it while a level is current.
    void DrawDebugInfo();
    // Pausing acts only once the game is ready.
    void Pause(u8 u8Reasons);
    // The game clock skips the paused time once the last reason clears.
    void Resume(u8 u8Reasons);
    // The Pause key: pauses a running game, and lets go of its own pause
    // only, so that a menu holding the game keeps holding it.
    void TogglePause();

    // Switches the display mode, letting go of what depends on the device
    // and making it again afterwards. False when the display could not take
    // the mode; a full-screen size it does not offer leaves the game running
    // in the mode it had. During a level switch it is dropped, and false.
    bool ChangeDisplayMode(const DisplayMode& mode);

    // Switches to the level asset of that name (its absence ends the
    // program): one frame is drawn, over the loading screen when asked for,
    // the previous level is unloaded with the "level" assets, the new one is
    // read from its folder and started, and the in-game menu is pending. A
    // switch asked for during a switch is dropped. One asked for by a menu
    // of the level during its frame runs once that frame is over, since the
    // switch deletes that menu. With a null name, starts the current level
    // from its beginning.
    void LoadLevel(const char* pName, bool bShowLoading);
    // The switch that a level's menu asked for in this frame's menu update.
    void RunWaitingLevelChange();
    // Lets go of the current level's objects.
    void ReleaseLevel();

    u8 m_u8PauseReasons = 0; // PAUSE_REASON_ bits

private:
    // The configuration's start mode; a full-screen mode that cannot be set
    // falls back to the windowed one. False when neither can be set.
    bool SetStartDisplayMode();
    void InitSound();
    // The sound device takes about as long to start as the display, and the
    // two share nothing: it starts on a thread of its own meanwhile.
    // FinishSoundStart waits for it, and returns at once when none runs.
    void StartSoundAside();
    static void FinishSoundStart();

    void ChangeLevel(const PendingLevel& pending);
    // Starts the current level: the player reset and placed at its start,
    // the camera following it.
    void StartLevel();
    // The eye-catch "loading" becomes the current menu at once, and runs.
    void ShowLoadingScreen();
    // A level change that would delete the menu running its frame waits
    // until that frame is over.
    bool MustWaitForMenuFrame() const;
    // A level is current and no switch is under way: it runs and is drawn.
    bool IsLevelRunning() const;
    // Light 0 falls from behind the camera's eye.
    void SetLightFromCamera();

    // As Init or LoadAssets begins: from now on there is something to
    // release, at the latest when the process exits.
    void MarkStarted();

    // Set as Init or LoadAssets begins, cleared by Release.
    bool m_bStarted = false;
    // Set by a level's start: its first frame draws the HUD's items where
    // its clear covers them (see Draw).
    bool m_bHudDrawsToPrepare = false;
};

extern CGame g_Game;

// What a level switch hands from LoadLevel to ChangeLevel.
struct PendingLevel
{
    std::string m_Name;
    CLevel* m_pPrevious = nullptr;
};
extern PendingLevel g_PendingLevel;
// Set while a level switch is under way: the level is then neither updated
// nor drawn.
extern u8 g_bLoadingLevel;

// The debug-text switches of Alt+F and Alt+D.
extern u8 g_bShowFPS;
extern u8 g_bShowDebugInfo;
// The font asset "Test" of the debug text, found at start-up.
extern CFont* g_pDebugFont;

// g_pPlayer as the player it is; null before start-up found it.
CPlayer* GetPlayer();

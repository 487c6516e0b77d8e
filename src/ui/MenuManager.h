#pragma once
// Shows one menu at a time. Whoever wants another menu makes it pending; the
// manager switches to it at the start of the next frame (or at once, for the
// loading screen), and the current menu runs and is drawn in every frame,
// over the game, also while it is paused or loading. There is no stack of
// menus: a menu that leads back names the one it goes to.

#include "core/StdInterface.h"

class CMenu;

// The menus that the game shows itself; the player's death names its own.
constexpr const char* MENU_MAIN = "main";               // at start-up and when a game is over
constexpr const char* MENU_MAIN_INGAME = "main-ingame"; // once a level has started
constexpr const char* EYE_CATCH_LOADING = "loading";    // while a level loads

class CMenuManager : public CStdInterface
{
public:
    // Made on first use and kept for the program's lifetime.
    static CMenuManager* Get();

    // Switches to the pending menu, if any, then runs the current one.
    void Update();
    void Draw();

    // The menu asset of that name becomes pending; its absence ends the
    // program.
    void ShowMenu(const char* pName);
    void SetNextMenu(CMenu* pMenu) { m_pPending = pMenu; }

    // A menu being deleted is neither kept current nor pending.
    void Forget(const CMenu* pMenu);
    // The menu running its frame, null between frames: whatever it starts
    // that would delete it has to wait until it returns.
    const CMenu* UpdatingMenu() const { return m_pUpdating; }

    CMenu* m_pCurrent = nullptr;
    CMenu* m_pPending = nullptr;

private:
    CMenuManager() = default;
    void SwitchToPending();
    // The main menu is where a game ends, whether the last life was lost,
    // the credits rolled or the player left the level for it: whatever
    // level starts next begins a new game.
    void EndGameAtTheMainMenu() const;
    // One of the menu's frame steps, with the menu known as the one
    // updating.
    void Run(CMenu& menu, void (CMenu::*pFrame)());

    CMenu* m_pUpdating = nullptr;
};

extern CMenuManager* g_pMenuManager;

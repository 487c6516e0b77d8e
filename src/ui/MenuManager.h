#pragma once
// Shows one menu at a time. Whoever wants another menu makes it pending; the
// manager switches to it at the start of the next frame (or at once, for the
// loading screen), and the current menu runs and is drawn in every frame,
// over the game, also while it is paused or loading. There is no stack of
// menus: a menu that leads back names the one it goes to.

#include "core/StdInterface.h"

class CMenu;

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
    // True while the current menu runs its frame: whatever it starts that
    // would delete menus has to wait until it returns.
    bool IsUpdating() const { return m_bUpdating; }

    CMenu* m_pCurrent = nullptr;
    CMenu* m_pPending = nullptr;

private:
    CMenuManager() = default;
    void SwitchToPending();

    bool m_bUpdating = false;
};

extern CMenuManager* g_pMenuManager;

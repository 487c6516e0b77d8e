/*
 * Holds the one manager, made on the first call of Get, and moves menus from pending to current.
 * Update switches first, so a menu made pending during a frame appears in the next one. The switch
 * resets the old menu's selection, ends the player's game when the new menu is the main one, and
 * shows it. Run marks a menu as updating for the length of the call and restores the outer one
 * afterwards.
 */
#include "ui/MenuManager.h"

#include "actors/Player.h"
#include "core/AssetRegistry.h"
#include "ui/Menu.h"
#include "world/Level.h"

CMenuManager* g_pMenuManager = nullptr;

CMenuManager* CMenuManager::Get()
{
    if (!g_pMenuManager)
    {
        g_pMenuManager = new CMenuManager;
    }
    return g_pMenuManager;
}

void CMenuManager::Update()
{
    if (m_pPending)
    {
        SwitchToPending();
    }
    if (m_pCurrent)
    {
        Run(*m_pCurrent, &CMenu::Update);
    }
}

void CMenuManager::SwitchToPending()
{
    // A menu always opens on its first option.
    if (m_pCurrent)
    {
        m_pCurrent->ResetSelection();
    }
    m_pCurrent = m_pPending;
    // Pending is cleared before OnShow, so a menu the new one makes pending while showing waits
    // for the next Update.
    m_pPending = nullptr;
    EndGameAtTheMainMenu();
    // Showing runs the menu's first update.
    Run(*m_pCurrent, &CMenu::OnShow);
}

void CMenuManager::EndGameAtTheMainMenu() const
{
    CMenu* pMain = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, MENU_MAIN, pMain, false);
    CPlayer* pPlayer = AsPlayer(g_pPlayer);
    if (pPlayer && m_pCurrent == pMain)
    {
        pPlayer->EndGame();
    }
}

void CMenuManager::Run(CMenu& menu, void (CMenu::*pFrame)())
{
    // Nested calls happen: the loading screen is switched to and run from
    // inside a menu's frame.
    CMenu* const pWasUpdating = m_pUpdating;
    m_pUpdating = &menu;
    (menu.*pFrame)();
    m_pUpdating = pWasUpdating;
}

void CMenuManager::Draw()
{
    if (m_pCurrent)
    {
        m_pCurrent->Draw();
    }
}

void CMenuManager::ShowMenu(const char* pName)
{
    CMenu* pMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, pName, pMenu, true);
    m_pPending = pMenu;
}

void CMenuManager::Forget(const CMenu* pMenu)
{
    if (m_pCurrent == pMenu)
    {
        m_pCurrent = nullptr;
    }
    if (m_pPending == pMenu)
    {
        m_pPending = nullptr;
    }
}

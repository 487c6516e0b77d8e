/*
 * Reads only the menu name; Start's two look-ups are fatal, so a missing menu or missing next menu
 * ends the program, and nothing else changes.
 */
#include "ui/EExitMenu.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "ui/Menu.h"

CEExitMenuMaker g_EExitMenuMaker;

bool CEExitMenu::Init(CDataBuffer& buffer)
{
    return ReadBlock(buffer);
}

bool CEExitMenu::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("menu"))
    {
        m_MenuName = buffer.GetString();
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

void CEExitMenu::Start()
{
    CMenu* pMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, m_MenuName, pMenu, true);
    CMenu* pNextMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, pMenu->m_NextMenuName, pNextMenu, true);
}

/*
 * Reads the menu name and two flags that are only stored. Start looks the menu up and makes it the
 * manager's pending menu, replacing any menu made pending earlier.
 */
#include "ui/EShowMenu.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "ui/Menu.h"
#include "ui/MenuManager.h"

CEShowMenuMaker g_EShowMenuMaker;

bool CEShowMenu::Init(CDataBuffer& buffer)
{
    return ReadBlock(buffer);
}

bool CEShowMenu::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("menu"))
    {
        m_MenuName = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("remove_top"))
    {
        m_bRemoveTop = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("remove"))
    {
        m_bRemove = buffer.ReadBool();
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

void CEShowMenu::Start()
{
    CMenu* pMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, m_MenuName, pMenu, true);
    // Only the pointer is set here; the manager makes the switch itself.
    CMenuManager::Get()->m_pPending = pMenu;
}

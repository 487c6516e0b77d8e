/*
 * Reads the menu, next menu and exit list names through one keyword table. Start looks the menu
 * up, starts its finishing with the exit list, and then stores the next menu's name on it.
 */
#include "ui/EFinishMenu.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "ui/Menu.h"

CEFinishMenuMaker g_EFinishMenuMaker;

bool CEFinishMenu::Init(CDataBuffer& buffer)
{
    return ReadBlock(buffer);
}

bool CEFinishMenu::ParseKeywords(CDataBuffer& buffer)
{
    const struct
    {
        const char* m_pKeyword;
        std::string* m_pValue;
    } names[] = {{"menu", &m_MenuName}, {"next_menu", &m_NextMenu}, {"exit_list", &m_ExitListName}};
    for (const auto& name : names)
    {
        if (buffer.IsToken(name.m_pKeyword))
        {
            *name.m_pValue = buffer.GetString();
            return true;
        }
    }
    return CEvent::ParseKeywords(buffer);
}

void CEFinishMenu::Start()
{
    CMenu* pMenu = nullptr;
    FindAsset<CMenu>(g_AssetRegistry, m_MenuName, pMenu, true);
    pMenu->SetFinishing(true, m_ExitListName.c_str());
    // Without a "next_menu" keyword the menu gets the default "INVALID".
    pMenu->m_NextMenuName = m_NextMenu;
}

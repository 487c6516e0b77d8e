/*
 * Formats one player figure between a prefix and a suffix and sets it as the text of a
 * screen-space controller, named directly or through a menu option. ParseKeywords chooses the
 * figure by word, and VerifyParseData requires a controller. Start reads the figure at the moment
 * the event starts, so the text keeps that value until the event starts again.
 */
#include "ui/EShowSimpleGameInfo.h"

#include "actors/Player.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "ui/MenuOption.h"
#include "ui/MenuOptionLookup.h"
#include "ui/ScreenSpaceController.h"
#include "world/Level.h"

#include <cstdio>

CEShowSimpleGameInfoMaker g_EShowSimpleGameInfoMaker;

bool CEShowSimpleGameInfo::Init(CDataBuffer& buffer)
{
    return ReadBlock(buffer);
}

bool CEShowSimpleGameInfo::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("info_type"))
    {
        // A word's place is its info type: lives 0, continues 1, score 2, enemies 3. An unknown
        // word is not consumed, and the type keeps its previous value.
        static const char* const TYPES[] = {"lives", "continues", "score", "enemies"};
        for (u32 u32Type = 0; u32Type < std::size(TYPES); ++u32Type)
        {
            if (buffer.IsToken(TYPES[u32Type]))
            {
                m_u32InfoType = u32Type;
                break;
            }
        }
        return true;
    }
    if (buffer.IsToken("adjustment"))
    {
        m_u32Adjustment = buffer.GetU32();
        return true;
    }
    if (buffer.IsToken("prefix"))
    {
        m_Prefix = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("suffix"))
    {
        m_Suffix = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("ssc"))
    {
        // A later "ssc" or "menu_option" replaces the controller; the last one read wins.
        FindAsset<CScreenSpaceController>(g_AssetRegistry, buffer.GetString(), m_pController, true);
        return true;
    }
    if (buffer.IsToken("menu_option"))
    {
        // The message names the other class: both read the option alike.
        m_pController = &ReadMenuOption(buffer, "CEConfigSSC::ParseKeywords - Unable to find menu option:\n%s")->m_Element;
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

bool CEShowSimpleGameInfo::VerifyParseData(CDataBuffer& buffer)
{
    CEvent::VerifyParseData(buffer);
    if (!m_pController)
    {
        FatalError("CEShowSimpleGameInfo::VerifyParseData - No Controller Specified.\n%s", buffer.GetErrorInfo());
    }
    return true;
}

// No player gives 0; any type outside the three named cases gives the enemy count.
u32 CEShowSimpleGameInfo::PlayerValue() const
{
    const CPlayer* pPlayer = AsPlayer(g_pPlayer);
    if (!pPlayer)
    {
        return 0;
    }
    switch (m_u32InfoType)
    {
    case GAME_INFO_LIVES:
        return pPlayer->m_u32Lives;
    case GAME_INFO_CONTINUES:
        return pPlayer->m_u32Continues;
    case GAME_INFO_SCORE:
        return pPlayer->m_u32Score;
    default:
        return static_cast<u32>(pPlayer->m_Enemies.size());
    }
}

void CEShowSimpleGameInfo::Start()
{
    // snprintf cuts the text at 511 characters and ends it with a null, so a long prefix or suffix
    // is shortened rather than written past the buffer.
    char text[512];
    // For example, prefix "x", 3 lives and suffix " left" give "x3 left".
    std::snprintf(text, sizeof(text), "%s%u%s", m_Prefix.c_str(), PlayerValue(), m_Suffix.c_str());
    m_pController->SetText(text);
}

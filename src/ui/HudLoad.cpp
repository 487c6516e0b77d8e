// Reading "hud.qs": the items by name and the event lists from the files
// beside it.

#include "ui/Hud.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"

#include <string>

namespace
{
struct NamedIndex
{
    const char* m_pName;
    u32 m_u32Index;
};

// Names of the single items.
constexpr NamedIndex ITEM_NAMES[] = {
    {"player_health_bar_bg", HUD_PLAYER_HEALTH_BAR_BG},
    {"player_health_bar", HUD_PLAYER_HEALTH_BAR},
    {"player_shuriken", HUD_PLAYER_SHURIKEN},
    {"player_sword", HUD_PLAYER_SWORD},
    {"player_continues", HUD_PLAYER_CONTINUES},
    {"player_score_bg", HUD_PLAYER_SCORE_BG},
    {"player_score", HUD_PLAYER_SCORE},
    {"boss_health_bar_bg", HUD_BOSS_HEALTH_BAR_BG},
    {"boss_health_bar", HUD_BOSS_HEALTH_BAR},
    {"boss_name", HUD_BOSS_NAME},
    {"timer_bg", HUD_TIMER_BG},
    {"timer", HUD_TIMER},
};

// Names of the kinds that take a number after them: the first of their slots.
constexpr NamedIndex NUMBERED_ITEM_NAMES[] = {
    {"player_life", HUD_PLAYER_LIFE},
    {"graphic", HUD_GRAPHIC},
    {"effect", HUD_EFFECT},
};

constexpr NamedIndex EVENT_LIST_NAMES[] = {
    {"player_death", HUD_EVENT_PLAYER_DEATH},
    {"new_shuriken", HUD_EVENT_NEW_SHURIKEN},
    {"new_sword", HUD_EVENT_NEW_SWORD},
    {"new_boss", HUD_EVENT_NEW_BOSS},
};

[[noreturn]] void FailToParse(const CDataBuffer& buffer)
{
    FatalError("Unable to parse HUD:\n%s", buffer.GetErrorInfo());
}

// The index of the name at the buffer's word, which is then read; false,
// reading nothing, when the word names none of them.
template <size_t N>
bool ReadName(CDataBuffer& buffer, const NamedIndex (&names)[N], u32& u32Index)
{
    for (const NamedIndex& name : names)
    {
        if (buffer.IsToken(name.m_pName))
        {
            u32Index = name.m_u32Index;
            return true;
        }
    }
    return false;
}

// The item the entry names, with the number of a numbered kind added.
bool ReadItemIndex(CDataBuffer& buffer, u32& u32Index)
{
    if (ReadName(buffer, ITEM_NAMES, u32Index))
    {
        return true;
    }
    if (!ReadName(buffer, NUMBERED_ITEM_NAMES, u32Index))
    {
        return false;
    }
    // Each numbered kind has five slots; a larger number would write over
    // the next kind's items or past the last.
    const u32 u32Number = buffer.GetU32();
    if (u32Number >= HUD_NUMBERED_ITEMS)
    {
        buffer.PreviousToken();
        FailToParse(buffer);
    }
    u32Index += u32Number;
    return true;
}

void ReadEventList(CDataBuffer& buffer, CEventList& list)
{
    // The file lies in the folder of "hud.qs".
    const std::string path = buffer.m_Directory + buffer.GetString();
    CDataBuffer listBuffer;
    // A list file that cannot be opened leaves the list empty.
    if (listBuffer.Load(path.c_str(), g_ScriptSeparators, g_ScriptSingleCharTokens))
    {
        list.Init(listBuffer);
    }
}
} // namespace

void CHud::Load(const char* pFolder)
{
    // The HUD outlives every level, and the debug key reads it again while
    // one runs: it takes the assets start-up would give it, never a level's
    // of the same name, which the next level change frees.
    const u32 u32WasHidden = g_AssetRegistry.GetHiddenLifetimes();
    g_AssetRegistry.SetHiddenLifetimes(u32WasHidden | ASSET_TYPE_LEVEL);
    ReadScript(pFolder);
    g_AssetRegistry.SetHiddenLifetimes(u32WasHidden);
    // A text that outgrew its string in play (another star kind, a longer
    // score) would allocate in that frame.
    for (CScreenSpaceController& item : m_Items)
    {
        item.m_Text.reserve(ITEM_TEXT_SIZE);
    }
}

void CHud::ReadScript(const char* pFolder)
{
    CDataBuffer buffer;
    // A script that cannot be opened leaves the HUD empty, as an empty one
    // does.
    if (!buffer.Load((std::string(pFolder) + "/hud.qs").c_str(), g_ScriptSeparators, g_ScriptSingleCharTokens))
    {
        return;
    }
    while (ParseKeywords(buffer))
    {
    }
    if (!buffer.m_bEnd)
    {
        FailToParse(buffer);
    }
    if (m_Items[HUD_PLAYER_HEALTH_BAR].m_bInit)
    {
        m_f32PlayerBarFullWidth = m_Items[HUD_PLAYER_HEALTH_BAR].m_fWidth;
    }
    if (m_Items[HUD_BOSS_HEALTH_BAR].m_bInit)
    {
        m_f32BossBarFullWidth = m_Items[HUD_BOSS_HEALTH_BAR].m_fWidth;
    }
}

bool CHud::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("item"))
    {
        u32 u32Index = 0;
        if (!ReadItemIndex(buffer, u32Index))
        {
            return false;
        }
        m_Items[u32Index].Init(buffer);
        return true;
    }
    if (buffer.IsToken("event"))
    {
        u32 u32List = 0;
        if (!ReadName(buffer, EVENT_LIST_NAMES, u32List))
        {
            return false;
        }
        ReadEventList(buffer, m_EventLists[u32List]);
        return true;
    }
    return false;
}

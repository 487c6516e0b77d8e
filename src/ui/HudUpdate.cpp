// The HUD's frame: its event lists, its items' animations, and the numbers
// of the player, the boss and the level written into its items.

#include "ui/Hud.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/Projectile.h"
#include "actors/ProjectileEmitter.h"
#include "world/Level.h"

#include <cstdio>

namespace
{
constexpr const char* SHURIKEN_NAMES[NUM_SHURIKEN_KINDS] = {"shuriken: wave", "shuriken: laser",
                                                             "shuriken: homing", "shuriken: explosive"};

// The float nearest to 1/60: minutes are taken from the seconds with it.
constexpr f32 MINUTES_PER_SECOND = 0.016666668f;

void SetTexts(CScreenSpaceController& item, CScreenSpaceController& shadow, const char* pText)
{
    item.m_Text.assign(pText);
    shadow.m_Text.assign(pText);
}
} // namespace

void CHud::Update()
{
    UpdateEventLists();
    for (CScreenSpaceController& item : m_Items)
    {
        if (item.m_bInit)
        {
            item.UpdateInterpolators();
        }
    }
    const CPlayer* pPlayer = AsPlayer(g_pPlayer);
    if (pPlayer)
    {
        UpdatePlayerBar(*pPlayer);
    }
    UpdateBossBar();
    if (pPlayer)
    {
        UpdateScore(*pPlayer);
    }
    UpdateTime();
    if (pPlayer)
    {
        UpdateWeapons(*pPlayer);
    }
}

void CHud::UpdateEventLists()
{
    for (u32 i = 0; i < HUD_NUM_EVENT_LISTS; ++i)
    {
        if (!m_bRunning[i])
        {
            continue;
        }
        m_EventLists[i].Update();
        if (m_EventLists[i].m_bFinished)
        {
            m_bRunning[i] = false;
        }
    }
}

void CHud::UpdatePlayerBar(const CPlayer& player)
{
    if (player.m_f32Health != player.m_f32PrevHealth)
    {
        AnimateHealthBar(m_Items[HUD_PLAYER_HEALTH_BAR], player, m_f32PlayerBarFullWidth);
    }
}

void CHud::UpdateBossBar()
{
    if (!m_pBoss)
    {
        return;
    }
    if (m_pBoss->m_bDead)
    {
        m_pBoss = nullptr;
        return;
    }
    if (m_pBoss->m_f32Health != m_pBoss->m_f32PrevHealth)
    {
        AnimateHealthBar(m_Items[HUD_BOSS_HEALTH_BAR], *m_pBoss, m_f32BossBarFullWidth);
    }
}

void CHud::UpdateScore(const CPlayer& player)
{
    char text[ITEM_TEXT_SIZE];
    std::snprintf(text, sizeof(text), "score: %08u", player.m_u32Score);
    SetTexts(m_Items[HUD_PLAYER_SCORE], m_Items[HUD_PLAYER_SCORE_BG], text);
}

void CHud::UpdateTime()
{
    const CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    // In floats throughout, so that the hundredths round as the clock does.
    const f32 f32Time = pLevel->m_f32Time;
    const int nMinutes = static_cast<int>(f32Time * MINUTES_PER_SECOND);
    const f32 f32InMinute = f32Time - 60.0f * static_cast<f32>(nMinutes);
    const int nSeconds = static_cast<int>(f32InMinute);
    const int nHundredths = static_cast<int>((f32InMinute - static_cast<f32>(nSeconds)) * 100.0f);
    char text[ITEM_TEXT_SIZE];
    std::snprintf(text, sizeof(text), "time: %01d'%02d''%02d", nMinutes, nSeconds, nHundredths);
    SetTexts(m_Items[HUD_TIMER], m_Items[HUD_TIMER_BG], text);
}

void CHud::UpdateWeapons(const CPlayer& player)
{
    char text[ITEM_TEXT_SIZE];
    std::snprintf(text, sizeof(text), "slash x %u", player.m_u32SlashLevel + 1);
    m_Items[HUD_PLAYER_SWORD].m_Text.assign(text);
    // A kind the player does not have leaves the item as it was.
    const u32 u32Kind = player.m_u32ShurikenKind;
    if (u32Kind >= NUM_SHURIKEN_KINDS)
    {
        return;
    }
    m_Items[HUD_PLAYER_SHURIKEN].m_Text.assign(SHURIKEN_NAMES[u32Kind]);
    UpdateShurikenIcon(player.m_ShurikenEmitters[u32Kind].m_pSource);
}

void CHud::UpdateShurikenIcon(const CProjectile* pPrototype)
{
    if (pPrototype == m_pShurikenPrototype)
    {
        return;
    }
    m_pShurikenPrototype = pPrototype;
    CDisplayObject3D& icon = m_Items[HUD_PLAYER_SHURIKEN].m_Mesh;
    // A copy of a prototype without a figure would draw through the no-mesh
    // marker: the item then has no figure and shows its text.
    if (!pPrototype || !pPrototype->m_pMesh || pPrototype->m_pMesh == NO_MESH)
    {
        icon.Release();
        icon.Clear();
        return;
    }
    icon = *pPrototype;
}

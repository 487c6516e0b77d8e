// The HUD object: its making and unmaking, the boss, the health bar's
// animation, the event lists and the drawing.

#include "ui/Hud.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "core/FrameTimer.h"
#include "events/Event.h"
#include "world/Level.h"
#include "world/LevelObject.h"

#include <algorithm>
#include <limits>

CHud* g_pHud = nullptr;

namespace
{
// The widths until a loaded script gives the bars theirs.
constexpr f32 UNSET_FULL_WIDTH = std::numeric_limits<f32>::max();

// The bar's width runs to the new share in about half a second, a little
// faster as it goes.
constexpr f32 BAR_WIDTH_SPEED = 2.0f;
constexpr f32 BAR_WIDTH_ACCEL = 0.05f;
// The flash: two colour channels run from half to full in a tenth of a
// second.
constexpr f32 BAR_FLASH_SPEED = 10.0f;
constexpr f32 BAR_FLASH_FROM = 0.5f;
constexpr f32 BAR_FLASH_TO = 1.0f;

void StartChannel(CScreenSpaceController& item, u32 u32Channel, f32 f32Speed, f32 f32From, f32 f32To, f32 f32Accel)
{
    CInterpolator& interpolator = item.GetInterpolator(u32Channel);
    interpolator.Set(f32Speed, f32From, f32To, f32Accel);
    interpolator.Start();
}

// The render states an item draws with: a mesh's, when it shows one (it
// has no image and its mesh is set up), else the 2D ones of images, texts
// and rectangles.
u32 StatesOf(const CScreenSpaceController& item)
{
    // Texts and rectangles draw with the images' sprite states.
    return item.GetDrawnKind() == SSC_MESH ? SSC_MESH : SSC_IMAGE;
}
} // namespace

CHud* CHud::Get()
{
    if (!g_pHud)
    {
        g_pHud = new CHud;
    }
    return g_pHud;
}

void CHud::Destroy()
{
    delete g_pHud;
    g_pHud = nullptr;
}

CHud::CHud()
    : m_f32PlayerBarFullWidth(UNSET_FULL_WIDTH), m_f32BossBarFullWidth(UNSET_FULL_WIDTH), m_bRunning(),
      m_pBoss(nullptr), m_pShurikenPrototype(nullptr), m_bDrawEveryItem(false)
{
}

void CHud::SetBoss(CEnemy* pEnemy)
{
    m_pBoss = pEnemy;
    m_Items[HUD_BOSS_NAME].m_Text = pEnemy->m_Name;
}

void CHud::AnimateHealthBar(CScreenSpaceController& bar, const CLevelObject& object, f32 f32FullWidth)
{
    // An object without a maximum has no share of it to show.
    if (object.m_f32MaxHealth <= 0.0f)
    {
        return;
    }
    // Both shares are raised to 0: a bar never runs from or to the left of
    // its start, also when a restart follows a death below 0.
    const f32 f32PrevShare = std::max(object.m_f32PrevHealth / object.m_f32MaxHealth, 0.0f);
    const f32 f32NowShare = std::max(object.m_f32Health / object.m_f32MaxHealth, 0.0f);
    StartChannel(bar, SSC_WIDTH, BAR_WIDTH_SPEED, f32PrevShare * f32FullWidth, f32NowShare * f32FullWidth,
                 BAR_WIDTH_ACCEL);
    // Healing flashes the bar blue, damage red: the two other channels dip
    // and come back to full.
    const bool bHealing = object.m_f32PrevHealth < object.m_f32Health;
    StartChannel(bar, bHealing ? SSC_COLOR_R : SSC_COLOR_B, BAR_FLASH_SPEED, BAR_FLASH_FROM, BAR_FLASH_TO, 0.0f);
    StartChannel(bar, SSC_COLOR_G, BAR_FLASH_SPEED, BAR_FLASH_FROM, BAR_FLASH_TO, 0.0f);
}

void CHud::ResetHealthBar()
{
    if (CPlayer* pPlayer = AsPlayer(g_pPlayer))
    {
        AnimateHealthBar(m_Items[HUD_PLAYER_HEALTH_BAR], *pPlayer, m_f32PlayerBarFullWidth);
    }
    m_pBoss = nullptr;
}

void CHud::FireEvent(u32 u32List)
{
    if (u32List >= HUD_NUM_EVENT_LISTS)
    {
        return;
    }
    CEventList& list = m_EventLists[u32List];
    for (CEvent* pEvent : list.m_Events)
    {
        pEvent->Reset();
    }
    list.m_bFinished = false;
    m_bRunning[u32List] = true;
}

void CHud::ResetState()
{
    m_pBoss = nullptr;
    m_f32PlayerBarFullWidth = UNSET_FULL_WIDTH;
    m_f32BossBarFullWidth = UNSET_FULL_WIDTH;
}

bool CHud::IsItemShown(u32 u32Item) const
{
    const CScreenSpaceController& item = m_Items[u32Item];
    if (!item.m_bInit || item.m_Color.a < 0.0f)
    {
        return false;
    }
    if (u32Item >= HUD_BOSS_HEALTH_BAR_BG && u32Item <= HUD_BOSS_NAME)
    {
        return m_pBoss != nullptr;
    }
    // Life icon n shows while the player has more than n lives.
    if (u32Item < HUD_PLAYER_LIFE + HUD_NUMBERED_ITEMS)
    {
        const CPlayer* pPlayer = AsPlayer(g_pPlayer);
        return pPlayer && u32Item - HUD_PLAYER_LIFE < pPlayer->m_u32Lives;
    }
    return true;
}

void CHud::Draw()
{
    // Items in a row that draw with the same render states share one
    // setting of them: the HUD's 2D items are most of a frame's state
    // changes otherwise.
    u32 u32First = NextShownItem(0);
    while (u32First < HUD_NUM_ITEMS)
    {
        const u32 u32States = StatesOf(m_Items[u32First]);
        const u32 u32End = RunEnd(u32First, u32States);
        if (u32States == SSC_MESH)
        {
            DrawMeshRun(u32First, u32End);
        }
        else
        {
            CScreenSpaceController::BeginStates(u32States);
            for (u32 i = u32First; i < u32End; i = NextShownItem(i + 1))
            {
                m_Items[i].Draw(false);
            }
            CScreenSpaceController::EndStates(u32States);
        }
        u32First = u32End;
    }
}

void CHud::PrepareDraws()
{
    if (const CPlayer* pPlayer = AsPlayer(g_pPlayer))
    {
        UpdateWeapons(*pPlayer);
    }
    const float fFrameDelta = g_FrameDelta;
    g_FrameDelta = 0.0f;
    m_bDrawEveryItem = true;
    Draw();
    m_bDrawEveryItem = false;
    g_FrameDelta = fFrameDelta;
}

u32 CHud::NextShownItem(u32 u32From) const
{
    while (u32From < HUD_NUM_ITEMS && !(m_bDrawEveryItem ? m_Items[u32From].m_bInit : IsItemShown(u32From)))
    {
        ++u32From;
    }
    return u32From;
}

u32 CHud::RunEnd(u32 u32First, u32 u32States) const
{
    u32 i = NextShownItem(u32First + 1);
    while (i < HUD_NUM_ITEMS && StatesOf(m_Items[i]) == u32States)
    {
        i = NextShownItem(i + 1);
    }
    return i;
}

void CHud::DrawMeshRun(u32 u32First, u32 u32End)
{
    // Each mesh shows whole over the meshes before it, as with a depth
    // clear of its own. One clear over the whole run serves every mesh that
    // no earlier mesh of the run reached; one that meets an earlier mesh's
    // pixels has its own area cleared again first.
    D3DRECT areas[HUD_NUM_ITEMS];
    D3DRECT all = {std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(),
                   std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::min()};
    bool bKnown = true;
    for (u32 i = u32First; i < u32End; i = NextShownItem(i + 1))
    {
        bKnown = bKnown && m_Items[i].GetMeshArea(&areas[i]);
        if (bKnown)
        {
            all = {std::min(all.x1, areas[i].x1), std::min(all.y1, areas[i].y1), std::max(all.x2, areas[i].x2),
                   std::max(all.y2, areas[i].y2)};
        }
    }
    CScreenSpaceController::BeginStates(SSC_MESH, bKnown ? &all : nullptr);
    for (u32 i = u32First; i < u32End; i = NextShownItem(i + 1))
    {
        if (i != u32First && !bKnown)
        {
            // A mesh that does not know its bounds may have drawn anywhere.
            CScreenSpaceController::ClearDepth(nullptr);
        }
        else if (i != u32First && MeetsEarlierArea(areas, u32First, i))
        {
            CScreenSpaceController::ClearDepth(&areas[i]);
        }
        m_Items[i].Draw(false);
    }
    CScreenSpaceController::EndStates(SSC_MESH);
}

bool CHud::MeetsEarlierArea(const D3DRECT* pAreas, u32 u32First, u32 u32Item) const
{
    const D3DRECT& area = pAreas[u32Item];
    for (u32 i = u32First; i < u32Item; i = NextShownItem(i + 1))
    {
        const D3DRECT& earlier = pAreas[i];
        if (area.x1 < earlier.x2 && earlier.x1 < area.x2 && area.y1 < earlier.y2 && earlier.y1 < area.y2)
        {
            return true;
        }
    }
    return false;
}

/*
 * Keeps a fixed set of enemy copies for one spawn point and moves them between a list of waiting
 * copies and a list of live ones. Init reads the block and makes one copy per quota. Each Update
 * first takes removed enemies back, then counts the timer down, and when IsActive agrees it spawns
 * the last waiting copy. The spawned copy is placed by type (normal, zone or region) and added to
 * the current level. Reset sends every copy home and refills the quota. Both lists hold pointers
 * into m_Enemies, so that vector must never be resized once the copies exist.
 */
#include "actors/SpawnPoint.h"

#include "actors/ActorHooks.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/FrameTimer.h"
#include "core/MathHelpers.h"
#include "core/RandomTables.h"
#include "world/BSpline.h"
#include "world/Level.h"

#include <algorithm>
#include <iterator>

namespace
{
// The words of a block; one of them right after "spawn_point" means the
// point has no name of its own.
const char* const KEYWORDS[] = {
    "enemy",           "path_pos",        "active_pos_max",  "active_pos", "mark_boss", "quota", "num_enemies",
    "y_range",         "timeout",         "initial_timeout", "loop",       "pop_out",   "scale", "active_dist_sq",
    "clamp_to_screen", "spawn_on_ground", "no_scroll_death", "path",       "zone",      "type",  "one_shot",
    "zone_range",      "region_dist",     "single_enemy"};
} // namespace

CSpawnPoint::CSpawnPoint()
{
    CSpawnPoint::Clear();
}

bool CSpawnPoint::Clear()
{
    m_pTemplate = nullptr;
    m_u32NumEnemies = 0;
    m_u32Quota = 0;
    m_f32Timeout = 0.0f;
    m_f32Countdown = 0.0f;
    m_bLoop = 0;
    m_bPopOut = 0;
    m_u32Scale = 0;
    m_bClampToScreen = 0;
    m_bSpawnOnGround = 0;
    m_bNoScrollDeath = 0;
    m_bMarkBoss = 0;
    m_u32Type = SPAWN_TYPE_NORMAL;
    m_bOneShot = 0;
    m_f32RegionDist = 100.0f;
    m_f32ZoneRange = 180.0f;
    m_f32ActivePos = 0.0f;
    m_f32ActivePosMax = 0.0f;
    // Zero turns the distance test off in IsActive; "single_enemy" without "at" sets a distance.
    m_f32ActiveDistSq = 0.0f;
    m_vPathPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_pPath = nullptr;
    // A negative value makes IsActive skip the height test until "y_range" sets one.
    m_f32YRange = -10.0f;
    return CStdInterface::Clear();
}

bool CSpawnPoint::Release()
{
    // The pointer lists are emptied before the copies they point into.
    m_Pool.clear();
    m_Alive.clear();
    m_Enemies.clear();
    Clear();
    return true;
}

// --- Reading
// ----------------------------------------------------------------------------

bool CSpawnPoint::Init(CDataBuffer& buffer)
{
    if (!buffer.IsToken("spawn_point"))
    {
        return false;
    }
    // Unlike other blocks, a spawn point's name may be left out: a keyword
    // of its own in the name's place is read as a keyword, and the point
    // gets a made-up name.
    m_Name = buffer.GetString();
    if (IsOwnKeyword(m_Name))
    {
        // Steps back so that ReadKeywords reads the word as a keyword.
        buffer.PreviousToken();
        MakeDefaultName<CSpawnPoint>(m_Name);
    }
    buffer.ReadKeywords(*this);
    if (!VerifyParsedData())
    {
        return false;
    }
    // "single_enemy" has already made its one copy and set m_bInit. Making quota copies again
    // would resize m_Enemies under the pointer lists.
    if (!m_bInit)
    {
        MakeCopies(m_u32Quota);
    }
    m_bInit = m_bReady = true;
    return true;
}

bool CSpawnPoint::IsOwnKeyword(const std::string& word) const
{
    return std::any_of(std::begin(KEYWORDS), std::end(KEYWORDS),
                       [&word](const char* keyword) { return CDataBuffer::CompareToken(word.c_str(), keyword); });
}

bool CSpawnPoint::ParseKeywords(CDataBuffer& buffer)
{
    // CAsset gets each word first; the point's own keywords are tried only when CAsset does not
    // take it.
    return CAsset::ParseKeywords(buffer) || ParseOwnKeywords(buffer);
}

bool CSpawnPoint::ParseOwnKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("enemy"))
    {
        FindAsset<CEnemy>(g_AssetRegistry, buffer.GetString(), m_pTemplate, true);
    }
    else if (buffer.IsToken("path_pos"))
    {
        m_vPathPos.x = buffer.GetFloat();
        m_vPathPos.y = buffer.GetFloat();
    }
    else if (buffer.IsToken("active_pos_max"))
    {
        m_f32ActivePosMax = buffer.GetFloat();
    }
    else if (buffer.IsToken("active_pos"))
    {
        m_f32ActivePos = buffer.GetFloat();
    }
    else if (buffer.IsToken("mark_boss"))
    {
        m_bMarkBoss = buffer.ReadBool();
    }
    else if (buffer.IsToken("quota"))
    {
        // Sets both the spawns left and the count Reset restores. A later "num_enemies" changes
        // only what Reset restores.
        m_u32Quota = m_u32NumEnemies = buffer.GetU32();
    }
    else if (buffer.IsToken("num_enemies"))
    {
        m_u32NumEnemies = buffer.GetU32();
    }
    else if (buffer.IsToken("y_range"))
    {
        m_f32YRange = buffer.GetFloat();
    }
    else if (buffer.IsToken("timeout"))
    {
        m_f32Timeout = buffer.GetFloat();
    }
    else if (buffer.IsToken("initial_timeout"))
    {
        m_f32Countdown = buffer.GetFloat();
    }
    else if (buffer.IsToken("loop"))
    {
        m_bLoop = buffer.ReadBool();
    }
    else if (buffer.IsToken("pop_out"))
    {
        m_bPopOut = buffer.ReadBool();
    }
    else if (buffer.IsToken("scale"))
    {
        // Passed unchanged to ScaleStats at each spawn.
        m_u32Scale = buffer.GetU32();
    }
    else if (buffer.IsToken("active_dist_sq"))
    {
        m_f32ActiveDistSq = buffer.GetFloat();
    }
    else if (buffer.IsToken("clamp_to_screen"))
    {
        m_bClampToScreen = buffer.ReadBool();
    }
    else if (buffer.IsToken("spawn_on_ground"))
    {
        m_bSpawnOnGround = buffer.ReadBool();
    }
    else if (buffer.IsToken("no_scroll_death"))
    {
        m_bNoScrollDeath = buffer.ReadBool();
    }
    else if (buffer.IsToken("path"))
    {
        FindAsset<CBSpline>(g_AssetRegistry, buffer.GetString(), m_pPath, true);
    }
    else if (buffer.IsToken("zone"))
    {
        // "zone False" leaves the type as it was.
        if (buffer.ReadBool())
        {
            m_u32Type = SPAWN_TYPE_ZONE;
        }
    }
    else if (buffer.IsToken("type"))
    {
        // Another word is no placement: the next keyword reads it.
        if (buffer.IsToken("zone"))
        {
            m_u32Type = SPAWN_TYPE_ZONE;
        }
        else if (buffer.IsToken("region"))
        {
            m_u32Type = SPAWN_TYPE_REGION;
        }
        else if (buffer.IsToken("normal"))
        {
            m_u32Type = SPAWN_TYPE_NORMAL;
        }
    }
    else if (buffer.IsToken("one_shot"))
    {
        m_bOneShot = buffer.ReadBool();
    }
    else if (buffer.IsToken("zone_range"))
    {
        m_f32ZoneRange = buffer.GetFloat();
    }
    else if (buffer.IsToken("region_dist"))
    {
        m_f32RegionDist = buffer.GetFloat();
    }
    else if (buffer.IsToken("single_enemy"))
    {
        ReadSingleEnemy(buffer);
    }
    else
    {
        return false;
    }
    return true;
}

void CSpawnPoint::ReadSingleEnemy(CDataBuffer& buffer)
{
    // Makes the point a level asset holding one copy made at once. The words after the name are
    // optional, but they are read only in this order: at, on, XY or _XY, wait, re_parse.
    m_eAssetType = ASSET_TYPE_LEVEL;
    m_u32NumEnemies = m_u32Quota = 1;
    FindAsset<CEnemy>(g_AssetRegistry, buffer.GetString(), m_pTemplate, true);
    MakeCopies(1);
    m_bInit = true;

    if (buffer.IsToken("at"))
    {
        m_f32ActivePos = buffer.GetFloat();
    }
    else
    {
        // With no "at", the point activates by distance from the player rather than by x.
        m_f32ActiveDistSq = SINGLE_ENEMY_DIST_SQ;
    }
    if (buffer.IsToken("on"))
    {
        FindAsset<CBSpline>(g_AssetRegistry, buffer.GetString(), m_pPath, true);
    }
    else if (const CLevel* pLevel = g_pCurrentLevel)
    {
        m_pPath = pLevel->m_pPath;
    }
    // "XY" also drops the enemy to the floor at each spawn; "_XY" only sets the position.
    const bool bOnGround = buffer.IsToken("XY");
    if (bOnGround || buffer.IsToken("_XY"))
    {
        m_vPathPos.x = buffer.GetFloat();
        m_vPathPos.y = buffer.GetFloat();
        m_bSpawnOnGround = bOnGround ? 1 : 0;
    }
    if (buffer.IsToken("wait"))
    {
        m_f32Countdown = buffer.GetFloat();
    }
    if (buffer.IsToken("re_parse"))
    {
        // The extra keywords go into the one copy, not into the template.
        ReParse(buffer, m_Enemies.front());
    }
}

void CSpawnPoint::ReParse(CDataBuffer& buffer, CEnemy& enemy)
{
    // Each word is offered to the enemy first, then to its modules in turn.
    buffer.ReadKeywordsWith([&enemy](CDataBuffer& block) {
        const auto takes = [&block](const std::unique_ptr<CAIModule>& pModule) {
            return pModule->ParseKeywords(block);
        };
        // The first taker wins: the enemy, then its modules in order, and any_of stops at the
        // first module that takes the word.
        return enemy.ParseKeywords(block) || std::any_of(enemy.m_Modules.begin(), enemy.m_Modules.end(), takes);
    });
}

bool CSpawnPoint::VerifyParsedData()
{
    // A point that fails the base check returns false before the checks below. These leave Init
    // with a template, a path and a quota from 1 to MAX_COPIES.
    if (!CAsset::VerifyParsedData())
    {
        return false;
    }
    if (!m_pTemplate)
    {
        FatalError("No source enemy assigned to spawn point %s", m_Name.c_str());
    }
    if (!m_pPath)
    {
        FatalError("No path assigned to spawn point %s", m_Name.c_str());
    }
    if (m_u32Quota == 0)
    {
        FatalError("No quota assigned to spawn point %s", m_Name.c_str());
    }
    if (m_u32Quota > MAX_COPIES)
    {
        FatalError("Spawn point %s has a quota of %u, more than the %u enemies a spawn point may hold", m_Name.c_str(),
                   static_cast<unsigned>(m_u32Quota), static_cast<unsigned>(MAX_COPIES));
    }
    return true;
}

void CSpawnPoint::MakeCopies(u32 u32Count)
{
    // The lists point into the vector: it is sized once.
    m_Enemies.resize(u32Count);
    // Every copy starts in the waiting list.
    for (CEnemy& enemy : m_Enemies)
    {
        m_pTemplate->CopyFrom(enemy);
        m_Pool.push_back(&enemy);
    }
}

// --- A frame
// ----------------------------------------------------------------------------

bool CSpawnPoint::IsExhausted() const
{
    // A looping point is never exhausted. An enemy that is removed but still in the live list
    // keeps the point running for one more frame, until Recycle takes it back.
    return !m_bLoop && m_u32Quota == 0 && m_Alive.empty();
}

void CSpawnPoint::Update()
{
    if (IsExhausted())
    {
        return;
    }
    Recycle();
    if (m_u32Quota > 0)
    {
        // The countdown runs only while spawns are left. With timeout 2, the next spawn comes
        // after 2 seconds of game time.
        m_f32Countdown -= GetGameDelta();
    }
    // After a restart the quota may count more enemies than there are
    // copies: a spawn then waits for one to come home, keeping its quota.
    if (!m_Pool.empty() && IsActive())
    {
        SpawnEnemy();
    }
}

void CSpawnPoint::Recycle()
{
    for (auto it = m_Alive.begin(); it != m_Alive.end();)
    {
        // The next node is taken first because splice moves this node into m_Pool, where
        // incrementing it would walk the wrong list.
        const auto itNext = std::next(it);
        CEnemy& enemy = **it;
        if (enemy.m_bRemove)
        {
            // Goes to the end of the waiting list, and SpawnEnemy takes from the end, so the copy
            // most recently returned spawns first.
            m_Pool.splice(m_Pool.end(), m_Alive, it);
            enemy.m_bRemove = 0;
            enemy.ResetFrom(*m_pTemplate);
            if (m_bLoop)
            {
                // A looping point with quota 3 reaches 0 after three spawns; each enemy that comes
                // back raises it by 1, so the point spawns again.
                ++m_u32Quota;
            }
        }
        it = itNext;
    }
}

bool CSpawnPoint::IsActive() const
{
    // The checks run in this order, and any failure stops the spawn. A missing player always stops
    // it, so the placement code may read g_pPlayer.
    if (m_u32Quota == 0 || m_f32Countdown > 0.0f || !g_pPlayer)
    {
        return false;
    }
    const D3DXVECTOR3& player = g_pPlayer->m_PathPos;
    // The band is strict: y_range 50 around y 100 allows a player y from above 50 to below 150.
    if (m_f32YRange >= 0.0f && !(m_vPathPos.y - m_f32YRange < player.y && player.y < m_vPathPos.y + m_f32YRange))
    {
        return false;
    }
    // When a distance is set it replaces every x test below. With 10000, the player must be within
    // 100 units.
    if (m_f32ActiveDistSq != 0.0f)
    {
        const f32 dx = m_vPathPos.x - player.x;
        const f32 dy = m_vPathPos.y - player.y;
        return dx * dx + dy * dy < m_f32ActiveDistSq;
    }
    // The player must have reached active_pos.
    if (player.x < m_f32ActivePos)
    {
        return false;
    }
    if (m_f32ActivePosMax == 0.0f)
    {
        // On another path the stretch past the start has no end.
        return g_pPlayer->m_pPath != m_pPath || player.x - m_f32ActivePos < ACTIVE_WINDOW || player.x <= 0.0f;
    }
    // With a maximum, the player's x must lie from active_pos to the maximum, both included.
    return player.x <= m_f32ActivePosMax;
}

void CSpawnPoint::SpawnEnemy()
{
    // One spawn of the quota is spent, and the countdown restarts from timeout rather than
    // initial_timeout.
    --m_u32Quota;
    m_f32Countdown = m_f32Timeout;
    // The last waiting copy moves to the end of the live list.
    m_Alive.splice(m_Alive.end(), m_Pool, std::prev(m_Pool.end()));
    CEnemy& enemy = *m_Alive.back();
    enemy.ResetFrom(*m_pTemplate);
    g_ActorHooks.m_pSpawned(*m_pTemplate);

    // It grows in from a tenth of its size.
    enemy.m_f32TargetScale = m_pTemplate->m_fScale;
    enemy.m_fScale = 0.1f;
    enemy.m_pPath = m_pPath;
    // Any type other than zone or region is placed as normal.
    switch (m_u32Type)
    {
    case SPAWN_TYPE_ZONE:
        PlaceInZone(enemy);
        break;
    case SPAWN_TYPE_REGION:
        PlaceInRegion(enemy);
        break;
    default:
        PlaceNormal(enemy);
        break;
    }
    enemy.m_bAirborne = 1;
    enemy.PlayEventSound(EVENT_SPAWN);
    enemy.StartEventEffect(EVENT_SPAWN, EFFECT_ATTACH_OWN, true);

    enemy.ScaleStats(m_u32Scale);
    enemy.m_bKeepOnScreen = m_bClampToScreen;
    enemy.m_bBoss = m_bMarkBoss;
    // Without "no_scroll_death" the copy keeps the value it was reset to.
    if (m_bNoScrollDeath)
    {
        enemy.m_bScrollDeath = 0;
    }
    if (m_bSpawnOnGround)
    {
        // The drop comes after placement, so it starts from the placed x, and the matrix is
        // rebuilt after it.
        enemy.DropToFloor();
        enemy.UpdateWorldMatrix();
    }
    if (m_bPopOut)
    {
        // The velocity is x = 40·r1 − 20 and y = 50·(r2 + 1); draws of 0.5 and 0.5 give x 0 and y
        // 75.
        const f32 r1 = g_RandomFloatTable.Draw();
        const f32 r2 = g_RandomFloatTable.Draw();
        enemy.m_Velocity.x = 40.0f * r1 - 20.0f;
        enemy.m_Velocity.y = 50.0f * (r2 + 1.0f);
    }
    // With no current level, the enemy is counted as live but is in no level's list.
    if (CLevel* pLevel = g_pCurrentLevel)
    {
        pLevel->AddObject(&enemy);
    }
}

// --- Placement
// --------------------------------------------------------------------------

void CSpawnPoint::PlaceAt(CEnemy& enemy, f32 x, f32 y, f32 z, bool bBackwards) const
{
    D3DXVECTOR3 point;
    D3DXVECTOR3 tangent;
    // The path at x gives the world point and the tangent. The path-space y is used as the world
    // height directly.
    m_pPath->GetPoint(x, &point, &tangent);
    enemy.m_PathPos = D3DXVECTOR3(x, y, z);
    enemy.m_WorldPos = D3DXVECTOR3(point.x, y, point.z);
    // The previous position equals the new one, so the first frame shows no movement from where
    // the copy was before.
    enemy.m_PrevWorldPos = enemy.m_WorldPos;
    enemy.m_bFlipped = bBackwards ? 1 : 0;
    if (bBackwards)
    {
        tangent = -tangent;
    }
    // The tangent is flattened before it is normalised, so the enemy faces along the ground and
    // stays upright.
    tangent.y = 0.0f;
    D3DXVec3Normalize(&tangent, &tangent);
    enemy.SetOrientation(tangent, VEC_UP);
    enemy.UpdateWorldMatrix();
}

void CSpawnPoint::PlaceNormal(CEnemy& enemy) const
{
    PlaceAt(enemy, m_vPathPos.x, m_vPathPos.y, m_vPathPos.z, false);
}

void CSpawnPoint::PlaceInZone(CEnemy& enemy) const
{
    const D3DXVECTOR3& player = g_pPlayer->m_PathPos;
    // Ahead of the player, facing back at it, or behind it facing forward.
    const bool bAhead = (g_RandomIntTable.Draw() & 1) != 0;
    // With zone_range 180 and the player at x 500, the enemy lands at 680 facing back or at 320
    // facing forward.
    const f32 x = bAhead ? player.x + m_f32ZoneRange : player.x - m_f32ZoneRange;
    PlaceAt(enemy, x, m_vPathPos.y, player.z, bAhead);
}

void CSpawnPoint::PlaceInRegion(CEnemy& enemy) const
{
    const f32 px = g_pPlayer->m_PathPos.x;
    f32 lo = m_f32ActivePos;
    f32 hi = m_f32ActivePosMax;
    // A zone range narrows the active stretch to the range around the player; 0 leaves active_pos
    // and active_pos_max as they are.
    if (m_f32ZoneRange != 0.0f)
    {
        lo = std::max(lo, px - m_f32ZoneRange);
        hi = std::min(hi, px + m_f32ZoneRange);
    }
    // Never in the band right around the player.
    const f32 bandLo = px - m_f32RegionDist;
    const f32 bandHi = px + m_f32RegionDist;
    const bool bBelow = lo < bandLo;
    const bool bAbove = hi > bandHi;
    // When both sides are open, the lower side is taken only when the draw modulo 5 is 0. When
    // neither side is open, the enemy lands at the band's upper edge.
    const bool bTakeBelow = bBelow && bAbove ? g_RandomIntTable.Draw() % 5 == 0 : bBelow;
    f32 x = 0.0f;
    if (bTakeBelow)
    {
        const f32 span = bandLo - lo;
        // Take active 0 to 1000, player 400, zone 180 and region 100. Then lo is 220 and hi is
        // 580, the band is 300 to 500, and each side spans 80.
        x = span > 0.0f ? lo + g_RandomFloatTable.Draw() * span : lo;
    }
    else
    {
        const f32 span = hi - bandHi;
        x = span > 0.0f ? bandHi + g_RandomFloatTable.Draw() * span : bandHi;
    }
    // An enemy ahead of the player is turned to face back at it.
    PlaceAt(enemy, x, m_vPathPos.y, 0.0f, x > px);
}

// --- Restart
// ----------------------------------------------------------------------------

void CSpawnPoint::Reset()
{
    // The countdown restarts from timeout, not from initial_timeout.
    m_u32Quota = m_u32NumEnemies;
    m_f32Countdown = m_f32Timeout;
    // Every copy goes home in its own order; the list nodes are reused.
    m_Pool.splice(m_Pool.end(), m_Alive);
    CLevel* pLevel = g_pCurrentLevel;
    // After the splice the waiting list has exactly one node per copy. Each node is overwritten
    // with a copy in m_Enemies order.
    auto itNode = m_Pool.begin();
    for (CEnemy& enemy : m_Enemies)
    {
        enemy.ResetFrom(*m_pTemplate);
        if (pLevel)
        {
            // Each copy is removed from the level, whether it was live or waiting.
            pLevel->RemoveObject(&enemy);
        }
        *itNode++ = &enemy;
    }
}

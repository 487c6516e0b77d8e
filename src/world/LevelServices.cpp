// What gameplay asks of the level: the pair filter of the contact
// dispatch, the respawn point for a position, the restart from it, and a
// target for a homing projectile.

#include "world/Level.h"

#include "core/RandomTables.h"
#include "graphics/Camera.h"
#include "world/LevelObject.h"
#include "world/LevelSpawner.h"
#include "world/MovingPlatform.h"
#include "world/PixelCollision.h"
#include "world/WorldHooks.h"

u32 g_ContactCount = 0;

namespace
{
// A shot passes through its owner, and an enemy's shot through everything
// but the player.
bool IsSparedByShot(const CLevelObject* pShot, const CLevelObject* pOther)
{
    const CLevelObject* pOwner = pShot->GetProjectileOwner();
    return pOwner == pOther ||
           (pOwner && pOwner->m_eType == LEVEL_OBJECT_ENEMY && pOther->m_eType != LEVEL_OBJECT_PLAYER);
}
} // namespace

bool CLevel::CanCollide(CLevelObject* a, CLevelObject* b)
{
    if (a == b || a->m_bRemove || a->m_bDead || b->m_bRemove || b->m_bDead || !a->HasBoundingSphere() ||
        !b->HasBoundingSphere())
    {
        return false;
    }
    if (a->m_eType == LEVEL_OBJECT_TELEPORTER || b->m_eType == LEVEL_OBJECT_TELEPORTER)
    {
        return false;
    }
    if ((a->m_eType == LEVEL_OBJECT_ITEM && b->m_eType != LEVEL_OBJECT_PLAYER) ||
        (b->m_eType == LEVEL_OBJECT_ITEM && a->m_eType != LEVEL_OBJECT_PLAYER))
    {
        return false;
    }
    if (a->m_eType == LEVEL_OBJECT_PROJECTILE)
    {
        if (b->m_eType == LEVEL_OBJECT_PROJECTILE &&
            ((!a->DeflectsProjectiles() && !b->DeflectsProjectiles()) ||
             a->GetProjectileOwner() == b->GetProjectileOwner()))
        {
            return false;
        }
        return !IsSparedByShot(a, b);
    }
    if (b->m_eType == LEVEL_OBJECT_PROJECTILE)
    {
        return !IsSparedByShot(b, a);
    }
    return true;
}

void CLevel::GetRespawnPoint(const D3DXVECTOR3& pathPos, D3DXVECTOR3& respawn) const
{
    // The points come in file order, which is increasing distance.
    respawn = m_StartingPoint;
    for (const D3DXVECTOR3& point : m_RespawnPoints)
    {
        if (point.x > pathPos.x)
        {
            break;
        }
        respawn = point;
    }
}

void CLevel::RestartFromRespawn()
{
    for (CLevelSpawner* pPoint : m_SpawnPoints)
    {
        if (!pPoint->IsSpentForGood())
        {
            pPoint->Reset();
        }
    }
    for (CMovingPlatform* pPlatform : m_Platforms)
    {
        pPlatform->Reset();
    }
    RestartCamera();
    g_PixelCollision.Restart();
    m_EventList.ResetGameplayEvents();
    if (g_pPlayer)
    {
        g_pPlayer->Reset();
    }
    g_WorldHooks.m_pHudRestart();
}

void CLevel::RestartCamera() const
{
    // A scrolling camera goes back to where the player last stood, so that
    // the player starts on screen.
    if (g_pPlayer)
    {
        g_WorldHooks.m_pCameraRestartScroll(g_pPlayer->m_LastGroundPos.x);
    }
    // The lock of a stretch the player respawns outside of ends with it.
    if (m_bRespawnOutside)
    {
        g_WorldHooks.m_pCameraUnlockExtents();
    }
}

CLevelObject* CLevel::PickSeekTarget() const
{
    if (m_Objects.empty() || !g_pCamera)
    {
        return nullptr;
    }
    const size_t size = m_Objects.size();
    const size_t wanted = size == 1 ? 1 : static_cast<size_t>(g_RandomIntTable.Draw()) % size + 1;
    // The list is walked round until the wanted number of targets has been
    // counted; a whole round that counts none means there is none.
    size_t counted = 0;
    size_t sinceCounted = 0;
    auto it = m_Objects.begin();
    while (sinceCounted < size)
    {
        CLevelObject* pObject = *it;
        D3DXVECTOR3 projected;
        const D3DXVECTOR3 position(pObject->m_WorldMtx._41, pObject->m_WorldMtx._42, pObject->m_WorldMtx._43);
        if (pObject->m_bSeekable && !pObject->m_bDead && g_pCamera->IsPointOnScreen(position, projected))
        {
            if (++counted == wanted)
            {
                return pObject;
            }
            sinceCounted = 0;
        }
        else
        {
            ++sinceCounted;
        }
        if (++it == m_Objects.end())
        {
            it = m_Objects.begin();
        }
    }
    return nullptr;
}

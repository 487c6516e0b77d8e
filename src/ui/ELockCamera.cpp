/*
 * Reads the lock flag, the extents and respawn_outside, with defaults reset in Init. Start either
 * pushes the extents onto the camera and marks the level when asked, or, for lock False, lets go.
 * End undoes only what a locking Start did, so the end of an unlocking event changes nothing.
 */
#include "ui/ELockCamera.h"

#include "actors/PlayerCamera.h"
#include "core/DataBuffer.h"
#include "world/Level.h"

CELockCameraMaker g_ELockCameraMaker;

bool CELockCamera::Init(CDataBuffer& buffer)
{
    m_bLock = true;
    m_f32ExtentsMin = 0.0f;
    m_f32ExtentsMax = 0.0f;
    m_bRespawnOutside = false;
    return ReadBlock(buffer);
}

bool CELockCamera::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("lock"))
    {
        m_bLock = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("extents"))
    {
        // Two floats in order, the lower bound first: "extents 3000 3400" locks from 3000 to 3400.
        m_f32ExtentsMin = buffer.GetFloat();
        m_f32ExtentsMax = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("respawn_outside"))
    {
        m_bRespawnOutside = buffer.ReadBool();
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

void CELockCamera::Start()
{
    if (!m_bLock)
    {
        g_PlayerCamera.UnlockExtents();
        return;
    }
    g_PlayerCamera.LockExtents(m_f32ExtentsMin, m_f32ExtentsMax);
    if (m_bRespawnOutside)
    {
        // The mark is only set when respawn_outside is true; it is never cleared here.
        SetRespawnOutside(true);
    }
}

void CELockCamera::End()
{
    if (m_bLock)
    {
        g_PlayerCamera.UnlockExtents();
        // The unlock comes before the base end, so the camera is free again at the moment the
        // event finishes.
        if (m_bRespawnOutside)
        {
            SetRespawnOutside(false);
        }
    }
    CEvent::End();
}

// A list that runs with no level loaded (a menu's) has no level to mark.
void CELockCamera::SetRespawnOutside(bool bOutside)
{
    if (CLevel* pLevel = g_pCurrentLevel)
    {
        pLevel->m_bRespawnOutside = bOutside;
    }
}

/*
 * Forwards each camera call to the matching pointer in the global record after a null check, so
 * calls made before the camera fills the record are dropped.
 */
#include "world/PlayerCameraHooks.h"

// constinit makes every pointer null before any dynamic initialisation, so even an early call
// finds an empty record.
constinit PlayerCameraHooks g_PlayerCameraHooks;

void PlayerCameraFollow(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance)
{
    if (g_PlayerCameraHooks.m_pFollow)
    {
        g_PlayerCameraHooks.m_pFollow(pTarget, offset, f32Distance);
    }
}

void PlayerCameraLockExtents(f32 f32Min, f32 f32Max)
{
    if (g_PlayerCameraHooks.m_pLockExtents)
    {
        g_PlayerCameraHooks.m_pLockExtents(f32Min, f32Max);
    }
}

void PlayerCameraUnlockExtents()
{
    if (g_PlayerCameraHooks.m_pUnlockExtents)
    {
        g_PlayerCameraHooks.m_pUnlockExtents();
    }
}

void PlayerCameraRestartScroll(f32 f32PathX)
{
    if (g_PlayerCameraHooks.m_pRestartScroll)
    {
        g_PlayerCameraHooks.m_pRestartScroll(f32PathX);
    }
}

#pragma once
// What a level asks of the player camera, through one narrow record: to
// follow the player, to lock and unlock the extents within which the
// followed path x stays, and to scroll on from a path x after a respawn.
// The camera lives above the world and fills the record in before the
// entry point runs (actors/PlayerCamera.cpp); until then a level's camera
// directives are read and do nothing.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CLevelObject;

struct PlayerCameraHooks
{
    // The target may be null (no player yet): the camera then keeps its view.
    void (*m_pFollow)(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance) = nullptr;
    void (*m_pLockExtents)(f32 f32Min, f32 f32Max) = nullptr;
    void (*m_pUnlockExtents)() = nullptr;
    // Moves the scroll position to the path x while the camera scrolls; in
    // its other modes nothing changes.
    void (*m_pRestartScroll)(f32 f32PathX) = nullptr;
};

extern PlayerCameraHooks g_PlayerCameraHooks;

// Each does nothing while the record is empty.
void PlayerCameraFollow(CLevelObject* pTarget, const D3DXVECTOR3& offset, f32 f32Distance);
void PlayerCameraLockExtents(f32 f32Min, f32 f32Max);
void PlayerCameraUnlockExtents();
void PlayerCameraRestartScroll(f32 f32PathX);

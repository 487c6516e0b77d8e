#pragma once
// What a grabber and a thrower share: how the owner holds what it carries
// and throws it, and how it looks meanwhile. The keywords, read inside
// either module's block:
//
//     hold_pos 0 30 12  throw_direction 1 1 0  throw_power 160
//     grab_gbox <G-box mesh> | grab_animated_mesh <animated mesh>
//     grab_animset 1  walk_animset 2  throw_animset 3
//
// The throw direction is normalised; an animation set of -1 is not used.
// The owner shows the grab mesh while it carries, or plays the grab set
// and then the walk set; after a throw it shows its own mesh again, or
// plays the throw set.

#include "core/Types.h"
#include "platform/d3dx9/D3DX9Math.h"

class CBaseMesh;
class CDataBuffer;
class CEnemy;
class CLevelObject;

class CarryHands
{
public:
    // One keyword of the set; false, with nothing read, for any other word.
    bool ParseKeywords(CDataBuffer& buffer);

    // The owner takes something up: its mesh is kept, and it shows the
    // grab mesh or plays the grab set.
    void TakeUp(CEnemy& owner);
    // While carrying: the walk set once the grab set is done with.
    void Walk(CEnemy& owner) const;
    // The held object at the owner's hands, its path position with it.
    void Hold(const CEnemy& owner, CLevelObject& held) const;
    // The held object flies off toward the player.
    void Launch(const CEnemy& owner, CLevelObject& held) const;
    // The owner's look after a throw.
    void AfterThrow(CEnemy& owner) const;
    // The owner's look when what it held is gone without a throw.
    void AfterLoss(CEnemy& owner) const;

    D3DXVECTOR3 m_vHoldPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f); // at scale 1, mirrored when flipped
    D3DXVECTOR3 m_vThrowDir = D3DXVECTOR3(0.0f, 0.0f, 0.0f); // unit, toward +x
    f32 m_f32ThrowPower = 0.0f;
    CBaseMesh* m_pGrabMesh = nullptr;  // registered, not owned
    CBaseMesh* m_pSavedMesh = nullptr; // the owner's own, while it carries
    s32 m_s32GrabAnimSet = -1;
    s32 m_s32WalkAnimSet = -1;
    s32 m_s32ThrowAnimSet = -1;
};

/*
 * Does the carrying work for the modules that hold something: reads the keywords, changes the mesh
 * or set on pickup, places the held object at the hands each frame, launches it, and restores the
 * look. TakeUp keeps the owner's mesh that AfterLoss puts back, so TakeUp comes before either
 * after-call. All three animation sets go through SwitchAnimSet.
 */
#include "ai/CarryHands.h"

#include "actors/Enemy.h"
#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "graphics/AnimatedMesh.h"
#include "graphics/GBoxMesh.h"
#include "world/Level.h"

#include <cmath>

namespace
{
void SwitchAnimSet(CEnemy& owner, s32 s32Set)
{
    // A negative set is unused. A set that is already showing is not set again, so it is not
    // restarted.
    if (s32Set >= 0 && owner.m_FrameAnim.m_u32Set != static_cast<u32>(s32Set))
    {
        owner.SetGBoxAnimSet(static_cast<u32>(s32Set));
    }
}
} // namespace

bool CarryHands::ParseKeywords(CDataBuffer& buffer)
{
    struct AnimSet
    {
        const char* m_pKeyword;
        // A pointer to member, so one table entry maps each animset keyword to its field.
        s32 CarryHands::*m_pField;
    };
    static const AnimSet ANIM_SETS[] = {
        {"grab_animset", &CarryHands::m_s32GrabAnimSet},
        {"walk_animset", &CarryHands::m_s32WalkAnimSet},
        {"throw_animset", &CarryHands::m_s32ThrowAnimSet},
    };
    if (buffer.IsToken("hold_pos"))
    {
        buffer.GetVector3(m_vHoldPos);
        return true;
    }
    if (buffer.IsToken("throw_direction"))
    {
        buffer.GetVector3(m_vThrowDir);
        D3DXVec3Normalize(&m_vThrowDir, &m_vThrowDir);
        return true;
    }
    if (buffer.IsToken("throw_power"))
    {
        m_f32ThrowPower = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("grab_gbox"))
    {
        CGBoxMesh* pMesh = nullptr;
        FindAsset<CGBoxMesh>(g_AssetRegistry, buffer.GetString(), pMesh, true);
        // This keyword and grab_animated_mesh fill the same pointer; the one read later wins.
        m_pGrabMesh = pMesh;
        return true;
    }
    if (buffer.IsToken("grab_animated_mesh"))
    {
        CAnimatedMesh* pMesh = nullptr;
        FindAsset<CAnimatedMesh>(g_AssetRegistry, buffer.GetString(), pMesh, true);
        m_pGrabMesh = pMesh;
        return true;
    }
    for (const AnimSet& set : ANIM_SETS)
    {
        if (buffer.IsToken(set.m_pKeyword))
        {
            this->*set.m_pField = buffer.GetS32();
            return true;
        }
    }
    return false;
}

void CarryHands::TakeUp(CEnemy& owner)
{
    // Saved even when no grab mesh replaces it.
    m_pSavedMesh = owner.m_pMesh;
    if (m_pGrabMesh)
    {
        owner.m_pMesh = m_pGrabMesh;
    }
    else
    {
        SwitchAnimSet(owner, m_s32GrabAnimSet);
    }
}

void CarryHands::Walk(CEnemy& owner) const
{
    const BaseMeshAnimController& anim = owner.m_FrameAnim;
    // A looping set never finishes, so it counts as done. The bound check keeps a set index past
    // the list from being read.
    const bool bLoops = anim.m_u32Set < anim.m_AnimSets.size() && anim.m_AnimSets[anim.m_u32Set].m_bLoop;
    if (m_s32GrabAnimSet == -1 || anim.m_bFinished || bLoops)
    {
        SwitchAnimSet(owner, m_s32WalkAnimSet);
    }
}

void CarryHands::Hold(const CEnemy& owner, CLevelObject& held) const
{
    D3DXVECTOR3 offset = m_vHoldPos * owner.m_fScale;
    if (owner.m_bFlipped)
    {
        offset.x = -offset.x;
    }
    // The owner's world position is the translation row of its matrix. For example, hold_pos 10 30
    // 12 at scale 2, flipped, adds (-20, 60, 24) to it.
    const D3DXVECTOR3 point(owner.m_WorldMtx.m[3][0] + offset.x, owner.m_WorldMtx.m[3][1] + offset.y,
                            owner.m_WorldMtx.m[3][2] + offset.z);
    D3DXMatrixTranslation(&held.m_PositionMtx, point.x, point.y, point.z);
    // The qualified call runs the base class's world-matrix update on the new position matrix.
    held.CDisplayObject3D::UpdateWorldMatrix();
    // The path position goes with it: the owner's path x, the height of the hands, and depth 0.
    held.m_PathPos = D3DXVECTOR3(owner.m_PathPos.x, point.y, 0.0f);
}

void CarryHands::Launch(const CEnemy& owner, CLevelObject& held) const
{
    held.m_Velocity = m_vThrowDir * m_f32ThrowPower;
    if (g_pPlayer && owner.m_PathPos.x > g_pPlayer->m_PathPos.x)
    {
        // For example, direction (1,1,0) normalised and power 160 give about (113, 113, 0). An
        // owner to the right of the player throws with x at -113, toward the player.
        held.m_Velocity.x = -held.m_Velocity.x;
    }
    if (held.m_eType == LEVEL_OBJECT_ENEMY)
    {
        // A held enemy's modules start running again once it is thrown.
        static_cast<CEnemy&>(held).m_bModulesDisabled = 0;
    }
    held.m_bMovement = 1;
    held.m_f32MotionScale = owner.m_f32MotionScale;
}

void CarryHands::AfterThrow(CEnemy& owner) const
{
    if (m_s32ThrowAnimSet == -1)
    {
        AfterLoss(owner);
        return;
    }
    SwitchAnimSet(owner, m_s32ThrowAnimSet);
}

void CarryHands::AfterLoss(CEnemy& owner) const
{
    if (m_s32ThrowAnimSet == -1)
    {
        if (m_pSavedMesh)
        {
            owner.m_pMesh = m_pSavedMesh;
        }
        return;
    }
    // With a throw set, the mesh is left as it is and set 0 is shown.
    SwitchAnimSet(owner, 0);
}

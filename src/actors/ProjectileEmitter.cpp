/*
 * Builds a pool of shots from one projectile prototype and fires them in turn. Init reads the
 * block and then copies the prototype into every slot, each marked removed. Update fires only when
 * the delay has passed, and it fires once for each direction entry. Fire takes the slot under the
 * cursor, resets it, launches it from the owner, bends and turns it, and then moves the cursor on.
 */
#include "actors/ProjectileEmitter.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "core/Timer.h"

CProjectileEmitter::CProjectileEmitter()
{
    CProjectileEmitter::Clear();
}

bool CProjectileEmitter::Clear()
{
    m_f32Delay = 0.0f;
    m_f32LastFire = 0.0f;
    m_pSource = nullptr;
    m_vOffset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_Directions.clear();
    m_u32PoolCursor = 0;
    m_u32PoolSize = 0;
    m_Pool.clear();
    m_bInit = false;
    m_bReady = false;
    return true;
}

bool CProjectileEmitter::Release()
{
    m_pSource = nullptr;
    m_Pool.clear();
    m_Pool.shrink_to_fit();
    return true;
}

bool CProjectileEmitter::Init(CDataBuffer& buffer)
{
    if (!ReadBlock(buffer, "projectile_emitter"))
    {
        return false;
    }
    // A single zero entry makes Update fire one shot per firing, and Fire then skips the bend for
    // it.
    if (m_Directions.empty())
    {
        m_Directions.emplace_back(0.0f, 0.0f, 0.0f);
    }
    m_u32PoolSize = POOL_SIZE;
    // Every shot is made now: firing copies nothing.
    m_Pool.assign(m_u32PoolSize, *m_pSource);
    for (CProjectile& projectile : m_Pool)
    {
        // The copies start out marked removed, so HasActiveProjectiles finds none of them until
        // one is fired.
        projectile.m_bRemove = 1;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CProjectileEmitter::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("source"))
    {
        FindAsset<CProjectile>(g_AssetRegistry, buffer.GetString(), m_pSource, true);
        return true;
    }
    if (buffer.IsToken("dir"))
    {
        D3DXVECTOR3 direction;
        buffer.GetVector3(direction);
        D3DXVec3Normalize(&direction, &direction);
        m_Directions.push_back(direction);
        return true;
    }
    if (buffer.IsToken("offset"))
    {
        buffer.GetVector3(m_vOffset);
        return true;
    }
    if (buffer.IsToken("delay"))
    {
        m_f32Delay = buffer.GetFloat();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

bool CProjectileEmitter::VerifyParsedData()
{
    if (!m_pSource)
    {
        FatalError("CProjectileEmitter::VerifyParsedData - no projectile set for emitter %s.", m_Name.c_str());
    }
    return CAsset::VerifyParsedData();
}

void CProjectileEmitter::Update(CLevelObject& owner, const D3DXVECTOR3* pAim, f32 f32Angle)
{
    const f32 f32Now = g_Timer.GetTime();
    // m_f32LastFire starts at 0, so the first firing waits until the clock reaches the delay. With
    // delay 0.3 and a last firing at 2.0, a call at 2.2 returns here and a call at 2.35 fires. An
    // empty pool, before Init or after Release, never fires.
    if (f32Now - m_f32LastFire < m_f32Delay || m_Pool.empty())
    {
        return;
    }
    m_f32LastFire = f32Now;
    for (const D3DXVECTOR3& direction : m_Directions)
    {
        Fire(owner, direction, pAim, f32Angle);
    }
}

void CProjectileEmitter::Fire(CLevelObject& owner, const D3DXVECTOR3& direction, const D3DXVECTOR3* pAim,
                              f32 f32Angle)
{
    // The slot is reset whether its previous shot is still flying or not.
    CProjectile& projectile = m_Pool[m_u32PoolCursor];
    projectile.Reset();
    projectile.m_pOwner = &owner;
    // The offset is added in path space, so a left-facing owner fires from the same offset.
    projectile.Launch(owner.m_pPath, owner.m_PathPos + m_vOffset, owner.IsFlipped());
    // A smaller owner leaves the shot's scale as it is.
    if (owner.m_fScale > 1.0f)
    {
        projectile.m_fScale = owner.m_fScale;
    }
    if (direction != D3DXVECTOR3(0.0f, 0.0f, 0.0f))
    {
        projectile.SeekDirection(direction);
    }
    if (pAim)
    {
        projectile.SeekDirection(*pAim);
    }
    if (f32Angle != 0.0f)
    {
        projectile.RotateVelocity(f32Angle);
    }
    // With 30 slots, cursor 29 wraps to 0.
    m_u32PoolCursor = (m_u32PoolCursor + 1) % m_u32PoolSize;
}

bool CProjectileEmitter::HasActiveProjectiles() const
{
    for (const CProjectile& projectile : m_Pool)
    {
        // A slot counts only once it has been initialised and not yet removed.
        if (projectile.m_bInit && !projectile.m_bRemove)
        {
            return true;
        }
    }
    return false;
}

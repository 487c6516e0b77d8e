/*
 * Counts a timer down each frame; at zero it fires at the player and restarts the timer, and in
 * between it shows the warning set that matches the time left.
 */
#include "ai/AIMSnakeHead.h"

#include "actors/Enemy.h"
#include "ai/EmitterKeyword.h"
#include "core/FrameTimer.h"
#include "world/Level.h"

CAIMSnakeHeadMaker g_AIMSnakeHeadMaker;

bool CAIMSnakeHead::Init(CDataBuffer& buffer)
{
    m_u32WarnLevel = WARN_NONE;
    return CAIModule::Init(buffer);
}

bool CAIMSnakeHead::ParseKeywords(CDataBuffer& buffer)
{
    return ReadEmitterKeyword(buffer, m_Emitter) || CAIModule::ParseKeywords(buffer);
}

void CAIMSnakeHead::Reset()
{
    CAIModule::Reset();
    m_u32WarnLevel = WARN_NONE;
}

void CAIMSnakeHead::Update(CEnemy* pOwner)
{
    CEnemy& owner = *pOwner;
    // With a delay of 3 the shot comes when the timer reaches 0. The timer is then set back to the
    // full delay, so any time past zero in that frame is dropped, and no warning is checked in
    // that frame.
    m_f32Timer -= GetGameDelta();
    if (m_f32Timer <= 0.0f)
    {
        m_f32Timer = m_f32Delay;
        Fire(owner);
        return;
    }
    Warn(owner);
}

void CAIMSnakeHead::Fire(CEnemy& owner)
{
    if (g_pPlayer)
    {
        const D3DXVECTOR3 aim = g_pPlayer->m_PathPos - owner.m_PathPos;
        m_Emitter.Update(owner, &aim, 0.0f);
    }
    m_u32WarnLevel = WARN_NONE;
    // The set that shows already goes on with its frames.
    owner.m_FrameAnim.SetAnimSet(WARN_NONE);
}

void CAIMSnakeHead::Warn(CEnemy& owner)
{
    u32 u32Level = WARN_NONE;
    // The last warning is tested first, because a timer under 0.5 s is also under 2 s.
    if (m_f32Timer < LAST_WARNING_TIME)
    {
        u32Level = WARN_LAST;
    }
    else if (m_f32Timer < FIRST_WARNING_TIME)
    {
        u32Level = WARN_FIRST;
    }
    // The set changes only when the level changes, so a set that is showing is not restarted every
    // frame.
    if (u32Level != m_u32WarnLevel)
    {
        m_u32WarnLevel = u32Level;
        owner.m_FrameAnim.SetAnimSet(u32Level);
    }
}

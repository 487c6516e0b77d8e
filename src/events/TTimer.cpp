/*
 * Implements a trigger that adds up frame deltas from the chosen clock and fires once the total
 * reaches the length. Init sets the defaults (zero length, app clock) before the block is read, so
 * a timer given no length fires on its first poll.
 */
#include "events/TTimer.h"

#include "core/DataBuffer.h"
#include "core/FrameTimer.h"

CTTimerMaker g_TTimerMaker;

bool CTTimer::Init(CDataBuffer& buffer)
{
    m_f32Length = 0.0f;
    m_f32Elapsed = 0.0f;
    m_u32TimeSource = TIME_SOURCE_APP;
    ReadBlock(buffer);
    return true;
}

bool CTTimer::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("length"))
    {
        m_f32Length = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("time_source"))
    {
        if (buffer.IsToken("app"))
        {
            m_u32TimeSource = TIME_SOURCE_APP;
        }
        else if (buffer.IsToken("game"))
        {
            m_u32TimeSource = TIME_SOURCE_GAME;
        }
        else
        {
            // Any other word is read as a number; a value other than 0 or 1 makes TimeDelta return
            // 0, so such a timer fires only if its length is at most zero.
            m_u32TimeSource = buffer.GetU32();
        }
        return true;
    }
    return CTrigger::ParseKeywords(buffer);
}

bool CTTimer::Update()
{
    if (m_bTriggered)
    {
        return false;
    }
    m_f32Elapsed += TimeDelta();
    if (m_f32Elapsed < m_f32Length)
    {
        return false;
    }
    // A looping timer counts each period from 0 again, dropping the overshoot.
    if (m_bLoop)
    {
        m_f32Elapsed = 0.0f;
    }
    return Fire();
}

void CTTimer::Reset()
{
    m_f32Elapsed = 0.0f;
    CTrigger::Reset();
}

f32 CTTimer::TimeDelta() const
{
    switch (m_u32TimeSource)
    {
    case TIME_SOURCE_APP:
        return g_FrameDelta;
    case TIME_SOURCE_GAME:
        return GetGameDelta();
    default:
        return 0.0f;
    }
}

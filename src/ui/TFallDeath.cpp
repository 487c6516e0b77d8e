/*
 * Reads a fall-death rectangle and optional height floor from the trigger block, then tests the
 * player's path position against them on each poll.
 */
#include "ui/TFallDeath.h"

#include "core/DataBuffer.h"
#include "world/Level.h"
#include "world/LevelObject.h"

CTFallDeathMaker g_TFallDeathMaker;

bool CTFallDeath::Init(CDataBuffer& buffer)
{
    m_ExtentsA = D3DXVECTOR2(0.0f, 0.0f);
    m_ExtentsB = D3DXVECTOR2(0.0f, 0.0f);
    // With no min_pos, every last ground height passes the final test.
    m_f32MinPos = -FLT_MAX;
    ReadBlock(buffer);
    return true;
}

bool CTFallDeath::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("extents"))
    {
        buffer.GetVector2(m_ExtentsA);
        buffer.GetVector2(m_ExtentsB);
        return true;
    }
    if (buffer.IsToken("min_pos"))
    {
        m_f32MinPos = buffer.GetFloat();
        return true;
    }
    return CTrigger::ParseKeywords(buffer);
}

bool CTFallDeath::Update()
{
    if (!g_pPlayer)
    {
        return false;
    }
    const D3DXVECTOR3& pathPos = g_pPlayer->m_PathPos;
    // The result is returned without Fire, so m_bTriggered stays unset. With extents 2400 -50 2600
    // -400, path position (2500, -100) holds.
    return m_ExtentsA.x < pathPos.x && pathPos.x < m_ExtentsB.x && m_ExtentsB.y < pathPos.y &&
           pathPos.y < m_ExtentsA.y && g_pPlayer->m_LastGroundPos.y >= m_f32MinPos;
}

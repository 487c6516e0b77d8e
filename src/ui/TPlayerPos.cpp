/*
 * Places a one-shot trigger on a stretch of the level path. Init sets defaults, ParseKeywords
 * reads start positions and flip flags, and Update fires once when IsPlayerThere finds the player
 * in both stretches.
 */
#include "ui/TPlayerPos.h"

#include "core/DataBuffer.h"
#include "world/Level.h"
#include "world/LevelObject.h"

CTPlayerPosMaker g_TPlayerPosMaker;

bool CTPlayerPos::Init(CDataBuffer& buffer)
{
    m_f32Pos = -10.0f;
    // Y_POS_UNSET makes IsPlayerThere skip the height test entirely.
    m_f32YPos = Y_POS_UNSET;
    m_bFlipX = false;
    m_bFlipY = false;
    ReadBlock(buffer);
    return true;
}

bool CTPlayerPos::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("pos"))
    {
        m_f32Pos = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("y_pos"))
    {
        m_f32YPos = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("flip_x"))
    {
        m_bFlipX = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("flip_y"))
    {
        m_bFlipY = buffer.ReadBool();
        return true;
    }
    return CTrigger::ParseKeywords(buffer);
}

bool CTPlayerPos::Update()
{
    if (m_bTriggered || !IsPlayerThere())
    {
        return false;
    }
    return Fire();
}

bool CTPlayerPos::IsPlayerThere() const
{
    if (!g_pPlayer)
    {
        return false;
    }
    const D3DXVECTOR3& pathPos = g_pPlayer->m_PathPos;
    if (!IsInStretch(pathPos.x, m_f32Pos, m_bFlipX))
    {
        return false;
    }
    return m_f32YPos == Y_POS_UNSET || IsInStretch(pathPos.y, m_f32YPos, m_bFlipY);
}

bool CTPlayerPos::IsInStretch(f32 f32Value, f32 f32Start, bool bFlip)
{
    if (bFlip)
    {
        // Flipped, start 500 covers 400 to 500 exclusive: 450 holds, 500 does not.
        return f32Start - STRETCH < f32Value && f32Value < f32Start;
    }
    // Unflipped, start 500 covers 500 to 600 exclusive: 550 holds, 600 does not.
    return f32Start < f32Value && f32Value < f32Start + STRETCH;
}

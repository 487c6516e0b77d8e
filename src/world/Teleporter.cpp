/*
 * Builds a teleporter from its level block and, each frame, moves the player to the stored
 * position when the player's path position lies strictly inside the x and y ranges. Keywords go to
 * the level object's parser first, so its words take precedence over the four read here. The menu
 * is looked up through the world hooks when the block is read and shown through them on contact.
 */
#include "world/Teleporter.h"

#include "core/CurrentGame.h"
#include "core/DataBuffer.h"
#include "core/FrameTimer.h"
#include "world/Level.h"
#include "world/WorldHooks.h"

CTeleporter::CTeleporter()
{
    CTeleporter::Clear();
}

bool CTeleporter::Clear()
{
    const bool bResult = CLevelObject::Clear();
    // Clear sets the type again, so the object reports itself as a teleporter after every Clear.
    m_eType = LEVEL_OBJECT_TELEPORTER;
    m_bMovement = 0;
    m_pMesh = nullptr;
    m_f32XMin = 0.0f;
    m_f32XMax = 0.0f;
    m_f32YMin = 0.0f;
    m_f32YMax = 0.0f;
    m_vNewPos = D3DXVECTOR2(0.0f, 0.0f);
    m_pMenu = nullptr;
    return bResult;
}

bool CTeleporter::Init(CDataBuffer& buffer)
{
    if (!ReadUncheckedBlock(buffer, "teleporter"))
    {
        return false;
    }
    // With no current level the path is left as it was, and Update then runs only the effects.
    if (const CLevel* pLevel = g_pCurrentLevel)
    {
        m_pPath = pLevel->m_pPath;
    }
    return true;
}

bool CTeleporter::ParseKeywords(CDataBuffer& buffer)
{
    if (CLevelObject::ParseKeywords(buffer))
    {
        return true;
    }
    if (buffer.IsToken("x_range"))
    {
        m_f32XMin = buffer.GetFloat();
        m_f32XMax = buffer.GetFloat();
    }
    else if (buffer.IsToken("y_range"))
    {
        m_f32YMin = buffer.GetFloat();
        m_f32YMax = buffer.GetFloat();
    }
    else if (buffer.IsToken("new_pos"))
    {
        buffer.GetVector2(m_vNewPos);
    }
    else if (buffer.IsToken("menu"))
    {
        m_pMenu = g_WorldHooks.m_pFindMenu(buffer.GetString());
    }
    else
    {
        return false;
    }
    return true;
}

void CTeleporter::Update()
{
    // The level object's frame runs the effects itself: once a frame.
    if (m_pPath)
    {
        CLevelObject::Update();
    }
    else
    {
        UpdateEffects(GetGameDelta());
    }
    // The test is strict: with x_range 1780 1830, a path x of exactly 1780 does not teleport.
    if (g_pPlayer && Contains(g_pPlayer->m_PathPos))
    {
        if (m_pMenu)
        {
            // The game is held before the menu is queued, and the player is still moved in this
            // same frame.
            g_CurrentGameHooks.m_pSetScriptedPause(true);
            g_WorldHooks.m_pShowMenu(m_pMenu);
        }
        g_pPlayer->m_PathPos = D3DXVECTOR3(m_vNewPos.x, m_vNewPos.y, 0.0f);
        g_pPlayer->m_PathSample = PathSample();
        g_pPlayer->m_bFlipped = 0;
    }
}

bool CTeleporter::Contains(const D3DXVECTOR3& pathPos) const
{
    return pathPos.x > m_f32XMin && pathPos.x < m_f32XMax && pathPos.y > m_f32YMin && pathPos.y < m_f32YMax;
}

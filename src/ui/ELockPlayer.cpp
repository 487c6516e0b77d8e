/*
 * Sets the player's keep-on-screen flag to the lock value at start and to its opposite at end,
 * when a player exists.
 */
#include "ui/ELockPlayer.h"

#include "core/DataBuffer.h"
#include "world/Level.h"
#include "world/LevelObject.h"

CELockPlayerMaker g_ELockPlayerMaker;

bool CELockPlayer::Init(CDataBuffer& buffer)
{
    m_bLock = true;
    return ReadBlock(buffer);
}

bool CELockPlayer::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("lock"))
    {
        m_bLock = buffer.ReadBool();
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

void CELockPlayer::Start()
{
    KeepPlayerOnScreen(m_bLock);
}

void CELockPlayer::End()
{
    // CEvent::End is not called here, and that is what leaves the event unfinished.
    KeepPlayerOnScreen(!m_bLock);
}

void CELockPlayer::KeepPlayerOnScreen(bool bKeep)
{
    if (g_pPlayer)
    {
        g_pPlayer->m_bKeepOnScreen = bKeep;
    }
}

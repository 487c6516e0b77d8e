/*
 * Start sets the player's health to zero when a player exists; only base keywords are read.
 */
#include "ui/EFallDeath.h"

#include "world/Level.h"
#include "world/LevelObject.h"

CEFallDeathMaker g_EFallDeathMaker;

bool CEFallDeath::Init(CDataBuffer& buffer)
{
    return ReadBlock(buffer);
}

void CEFallDeath::Start()
{
    if (g_pPlayer)
    {
        g_pPlayer->m_f32Health = 0.0f;
    }
}

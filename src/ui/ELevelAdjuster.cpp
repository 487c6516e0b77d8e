/*
 * Reads one action word and up to four typed values; Init resets them all before reading, so the
 * action starts at LEVEL_ADJUST_NONE (7), beyond the six words, and VerifyParseData rejects a
 * block that names no known action. Start dispatches on the action, and End undoes only a pause,
 * by passing the opposite flag. The respawn and spectate actions act on the current level and do
 * nothing when none is loaded.
 */
#include "ui/ELevelAdjuster.h"

#include "actors/Player.h"
#include "actors/PlayerCamera.h"
#include "core/CurrentGame.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "world/Level.h"

CELevelAdjusterMaker g_ELevelAdjusterMaker;

namespace
{
// The action words, indexed by their action.
constexpr const char* ACTION_WORDS[] = {"pause_level",     "focus_player",   "player_shuriken",
                                        "player_slash",    "respawn_player", "set_spectate"};
// Six words, so any action of 6 or more, the NONE value 7 included, fails verification.
constexpr u32 NUM_ACTIONS = sizeof(ACTION_WORDS) / sizeof(ACTION_WORDS[0]);
} // namespace

bool CELevelAdjuster::Init(CDataBuffer& buffer)
{
    m_bValue = false;
    m_u32Value = 0;
    m_s32Value = 0;
    m_f32Value = 0.0f;
    m_u32Action = LEVEL_ADJUST_NONE;
    return ReadBlock(buffer);
}

bool CELevelAdjuster::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("bool"))
    {
        m_bValue = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("u32"))
    {
        m_u32Value = buffer.GetU32();
        return true;
    }
    if (buffer.IsToken("s32"))
    {
        m_s32Value = buffer.GetS32();
        return true;
    }
    if (buffer.IsToken("f32"))
    {
        m_f32Value = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("action"))
    {
        // An unknown word after "action" is left for the next keyword.
        ReadAction(buffer);
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

bool CELevelAdjuster::ReadAction(CDataBuffer& buffer)
{
    for (u32 u32Action = 0; u32Action < NUM_ACTIONS; ++u32Action)
    {
        if (buffer.IsToken(ACTION_WORDS[u32Action]))
        {
            m_u32Action = u32Action;
            return true;
        }
    }
    return false;
}

bool CELevelAdjuster::VerifyParseData(CDataBuffer& buffer)
{
    // For example, "action jump" leaves the action at 7, which is 7 >= 6, so this is fatal.
    if (m_u32Action >= NUM_ACTIONS)
    {
        FatalError("CELevelAdjuster::VerifyParseData - Invalid/No action specified.\n%s", buffer.GetErrorInfo());
    }
    return CEvent::VerifyParseData(buffer);
}

void CELevelAdjuster::Start()
{
    // The shuriken and slash actions do nothing when this gives no player.
    CPlayer* pPlayer = AsPlayer(g_pPlayer);
    switch (m_u32Action)
    {
    case LEVEL_ADJUST_PAUSE_LEVEL:
        // With bool True this pauses now, and End resumes with False.
        g_CurrentGameHooks.m_pSetScriptedPause(m_bValue);
        break;
    case LEVEL_ADJUST_FOCUS_PLAYER:
        // Between levels the player's path may be one that is gone.
        if (g_pCurrentLevel)
        {
            g_PlayerCamera.SnapToTarget();
        }
        break;
    case LEVEL_ADJUST_PLAYER_SHURIKEN:
        if (pPlayer)
        {
            pPlayer->ThrowShuriken();
        }
        break;
    case LEVEL_ADJUST_PLAYER_SLASH:
        if (pPlayer)
        {
            pPlayer->Slash();
        }
        break;
    case LEVEL_ADJUST_RESPAWN_PLAYER:
        RespawnPlayer();
        break;
    case LEVEL_ADJUST_SET_SPECTATE:
        SetSpectate();
        break;
    default:
        break;
    }
}

// Only pause_level has an end action; every other action's end is the base's alone.
void CELevelAdjuster::End()
{
    if (m_u32Action == LEVEL_ADJUST_PAUSE_LEVEL)
    {
        // This passes the opposite of Start's flag: bool False resumes at the start and pauses
        // again at the end.
        g_CurrentGameHooks.m_pSetScriptedPause(!m_bValue);
    }
    CEvent::End();
}

// A list that runs with no level loaded (a menu's) has no level to restart.
void CELevelAdjuster::RespawnPlayer() const
{
    CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    pLevel->RestartFromRespawn();
    // One step places the player's figure where the restart put it before
    // the frame is drawn.
    if (CPlayer* pPlayer = AsPlayer(g_pPlayer))
    {
        pPlayer->Update();
    }
}

void CELevelAdjuster::SetSpectate() const
{
    CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    pLevel->m_bSpectate = m_bValue;
    // Spectating resumes the game whether the flag turns spectate on or off.
    g_CurrentGameHooks.m_pSetScriptedPause(false);
}

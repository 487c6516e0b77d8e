/*
 * Reads the level name and the reload and eye-catch flags from one keyword block; Init resets all
 * three first, so a reused event starts from no name, no reload and the loading screen on. The
 * parse check needs a name unless the event reloads, and Start passes the chosen name to the
 * game's load hook.
 */
#include "ui/EChangeLevel.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "ui/MenuGameHooks.h"
#include "world/Level.h"

CEChangeLevelMaker g_EChangeLevelMaker;

bool CEChangeLevel::Init(CDataBuffer& buffer)
{
    m_LevelName.clear();
    m_bReload = false;
    m_bEyeCatch = true;
    return ReadBlock(buffer);
}

bool CEChangeLevel::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("level"))
    {
        m_LevelName = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("reload"))
    {
        m_bReload = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("eye_catch"))
    {
        m_bEyeCatch = buffer.ReadBool();
        return true;
    }
    return CEvent::ParseKeywords(buffer);
}

bool CEChangeLevel::VerifyParseData(CDataBuffer& buffer)
{
    // A reload takes its name from the loaded level when it starts, so only a reload may go
    // without one; an empty name with reload False ends the program.
    if (m_LevelName.empty() && !m_bReload)
    {
        FatalError("CEChangeLevel::VerifyParseData - No Level Specified.\n%s", buffer.GetErrorInfo());
    }
    return CEvent::VerifyParseData(buffer);
}

void CEChangeLevel::Start()
{
    if (!m_bReload)
    {
        g_MenuGameHooks.m_pLoadLevel(m_LevelName.c_str(), m_bEyeCatch);
        return;
    }
    // Reload reads the level loaded at the moment of starting, not at parsing.
    const CLevel* pLevel = g_pCurrentLevel;
    if (!pLevel)
    {
        return;
    }
    // The switch copies the name before it lets go of anything; the level
    // asset itself outlives the switch.
    g_MenuGameHooks.m_pLoadLevel(pLevel->m_Name.c_str(), m_bEyeCatch);
}

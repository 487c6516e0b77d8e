/*
 * Binds a trigger to one menu option read from its block and fires it on the first poll in which
 * that option reports pressed.
 */
#include "ui/TOptionActive.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "ui/MenuOption.h"
#include "ui/MenuOptionLookup.h"

CTOptionActiveMaker g_TOptionActiveMaker;

bool CTOptionActive::Init(CDataBuffer& buffer)
{
    m_pOption = nullptr;
    ReadBlock(buffer);
    // Checked after the whole block, so the option keyword may appear anywhere in it.
    if (!m_pOption)
    {
        FatalError("CTOptionActive::Init - No Option Specified.\n%s", buffer.GetErrorInfo());
    }
    return true;
}

bool CTOptionActive::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("option"))
    {
        m_pOption = ReadMenuOption(buffer, "CTOptionActive::ParseKeywords - Unable to find menu option:\n%s");
        return true;
    }
    return CTrigger::ParseKeywords(buffer);
}

bool CTOptionActive::Update()
{
    // Once fired, the trigger stays quiet even while the option is still pressed.
    if (m_bTriggered)
    {
        return false;
    }
    return m_pOption->m_bPressed ? Fire() : false;
}

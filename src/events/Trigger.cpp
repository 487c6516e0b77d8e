#include "events/Trigger.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"

bool CTrigger::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("loop"))
    {
        m_bLoop = buffer.ReadBool();
        return true;
    }
    buffer.IsToken("}");
    return false;
}

void CTrigger::Reset()
{
    m_bTriggered = false;
}

CTrigger* CTrigger::ReadTrigger(CDataBuffer& buffer)
{
    CTrigger* pTrigger = CMaker<CTrigger>::Make(buffer.GetToken());
    if (!pTrigger)
    {
        return nullptr;
    }
    buffer.NextToken();
    pTrigger->Init(buffer);
    return pTrigger;
}

void CTrigger::ReplaceTrigger(CDataBuffer& buffer, CTrigger*& pTrigger, const char* reader)
{
    delete pTrigger;
    pTrigger = ReadTrigger(buffer);
    if (!pTrigger)
    {
        FatalError("%s - Unknown Trigger class <%s>\n%s", reader, buffer.GetToken().c_str(), buffer.GetErrorInfo());
    }
}

CTrigger* CTrigger::CloneTrigger(CTrigger* pTrigger)
{
    return pTrigger ? pTrigger->m_pMaker->Clone(pTrigger) : nullptr;
}

void CTrigger::ReadBlock(CDataBuffer& buffer)
{
    while (!buffer.m_bEnd && ParseKeywords(buffer))
    {
    }
}

bool CTrigger::Fire()
{
    if (!m_bLoop)
    {
        m_bTriggered = true;
    }
    return true;
}

#include "events/Trigger.h"

#include "core/DataBuffer.h"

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

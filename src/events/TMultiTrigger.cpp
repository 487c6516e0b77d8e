#include "events/TMultiTrigger.h"

#include "core/DataBuffer.h"

CTMultiTriggerMaker g_TMultiTriggerMaker;

namespace
{
// A missing sub-trigger (the script gave only one, or none) never fires.
bool Poll(CTrigger* pTrigger)
{
    return pTrigger && pTrigger->Update();
}
} // namespace

CTMultiTrigger::CTMultiTrigger(const CTMultiTrigger& other)
    : CTrigger(other), m_pFirstTrigger(CloneTrigger(other.m_pFirstTrigger)),
      m_pSecondTrigger(CloneTrigger(other.m_pSecondTrigger)), m_u8Type(other.m_u8Type),
      m_bConsecutive(other.m_bConsecutive), m_bFirstFired(other.m_bFirstFired), m_bSecondFired(other.m_bSecondFired)
{
}

CTMultiTrigger::~CTMultiTrigger()
{
    delete m_pFirstTrigger;
    delete m_pSecondTrigger;
}

bool CTMultiTrigger::Init(CDataBuffer& buffer)
{
    m_u8Type = MULTI_TRIGGER_OR;
    m_bConsecutive = false;
    m_bFirstFired = false;
    m_bSecondFired = false;
    ReadBlock(buffer);
    return true;
}

bool CTMultiTrigger::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("first_trigger"))
    {
        ReplaceTrigger(buffer, m_pFirstTrigger, "CTMultiTrigger::ParseKeywords");
        return true;
    }
    if (buffer.IsToken("second_trigger"))
    {
        ReplaceTrigger(buffer, m_pSecondTrigger, "CTMultiTrigger::ParseKeywords");
        return true;
    }
    if (buffer.IsToken("consecutive"))
    {
        m_bConsecutive = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("type"))
    {
        // Another word after "type" is left to be read as the next keyword.
        if (buffer.IsToken("and"))
        {
            m_u8Type = MULTI_TRIGGER_AND;
        }
        else if (buffer.IsToken("or"))
        {
            m_u8Type = MULTI_TRIGGER_OR;
        }
        return true;
    }
    return CTrigger::ParseKeywords(buffer);
}

bool CTMultiTrigger::Update()
{
    if (m_bTriggered)
    {
        return false;
    }
    const bool bFires = m_bConsecutive ? UpdateConsecutive() : UpdateTogether();
    return bFires && Fire();
}

bool CTMultiTrigger::UpdateConsecutive()
{
    if (!m_bFirstFired)
    {
        // The second starts afresh in the frame the first fires, and is not
        // polled in that frame.
        if (Poll(m_pFirstTrigger))
        {
            if (m_pSecondTrigger)
            {
                m_pSecondTrigger->Reset();
            }
            m_bFirstFired = true;
        }
        return false;
    }
    return Poll(m_pSecondTrigger);
}

bool CTMultiTrigger::UpdateTogether()
{
    // Both are polled every time; a fired flag stays set until Reset.
    if (Poll(m_pFirstTrigger))
    {
        m_bFirstFired = true;
    }
    if (Poll(m_pSecondTrigger))
    {
        m_bSecondFired = true;
    }
    if (m_u8Type == MULTI_TRIGGER_AND)
    {
        return m_bFirstFired && m_bSecondFired;
    }
    return m_bFirstFired || m_bSecondFired;
}

void CTMultiTrigger::Reset()
{
    m_bFirstFired = false;
    m_bSecondFired = false;
    if (m_pFirstTrigger)
    {
        m_pFirstTrigger->Reset();
    }
    if (m_pSecondTrigger)
    {
        m_pSecondTrigger->Reset();
    }
    CTrigger::Reset();
}

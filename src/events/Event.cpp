/*
 * Holds the behaviour every event shares: the common keywords, deep copies and deletion of the
 * owned start and end triggers, modify blocks, and the answers to the list's per-frame polls.
 * ReadBlock, the common shape of Init, reads keywords through ParseKeywords and then requires a
 * start trigger. Start and Update do nothing here, End only sets the finished flag, and Reset
 * rearms the triggers without clearing that flag.
 */
#include "events/Event.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "events/Trigger.h"

// The owner pointer is not copied, so a clone stays unowned until a list's AddEvent sets it.
CEvent::CEvent(const CEvent& other)
    : CMakeableObject<CEvent>(other), m_pStartTrigger(CTrigger::CloneTrigger(other.m_pStartTrigger)),
      m_pEndTrigger(CTrigger::CloneTrigger(other.m_pEndTrigger)), m_bLoop(other.m_bLoop), m_bRunning(other.m_bRunning),
      m_bFinished(other.m_bFinished), m_bGameplayEvent(other.m_bGameplayEvent), m_Name(other.m_Name)
{
}

CEvent::~CEvent()
{
    delete m_pStartTrigger;
    delete m_pEndTrigger;
}

bool CEvent::ReadBlock(CDataBuffer& buffer)
{
    buffer.ReadKeywords(*this);
    return VerifyParseData(buffer);
}

bool CEvent::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("loop"))
    {
        m_bLoop = buffer.ReadBool();
        return true;
    }
    if (buffer.IsToken("startTrigger"))
    {
        CTrigger::ReplaceTrigger(buffer, m_pStartTrigger, "CEvent::ParseKeywords");
        return true;
    }
    if (buffer.IsToken("endTrigger"))
    {
        CTrigger::ReplaceTrigger(buffer, m_pEndTrigger, "CEvent::ParseKeywords");
        return true;
    }
    if (buffer.IsToken("name"))
    {
        m_Name = buffer.GetString();
        return true;
    }
    if (buffer.IsToken("gameplay_event"))
    {
        m_bGameplayEvent = buffer.ReadBool();
        return true;
    }
    // A closing brace is consumed and ends the block; any other word ends it unread, for the
    // enclosing reader.
    buffer.IsToken("}");
    return false;
}

bool CEvent::VerifyParseData(CDataBuffer& buffer)
{
    if (!m_pStartTrigger)
    {
        // A missing start trigger ends the program, because IsStartConditionMet and Reset use it
        // without a null check.
        FatalError("No starting condition given to Event.\n%s", buffer.GetErrorInfo());
    }
    return true;
}

void CEvent::Modify(CDataBuffer& buffer)
{
    // The name shows that the event is a modified copy; a later modify block
    // of the same event must use the new name.
    m_Name += "_m";
    // Sections may come in any order and repeat; the first word that is not a section name ends
    // the block, and a closing brace is consumed.
    for (;;)
    {
        if (buffer.IsToken("start_trigger"))
        {
            ModifyTrigger(buffer, m_pStartTrigger, "start_trigger");
        }
        else if (buffer.IsToken("end_trigger"))
        {
            ModifyTrigger(buffer, m_pEndTrigger, "end_trigger");
        }
        else if (buffer.IsToken("event"))
        {
            // Reads ordinary event keywords into this event; unlike ReadBlock, no start-trigger
            // check follows.
            buffer.ReadKeywords(*this);
        }
        else
        {
            buffer.IsToken("}");
            return;
        }
    }
}

void CEvent::ModifyTrigger(CDataBuffer& buffer, CTrigger* pTrigger, const char* section)
{
    // A modify block changes the settings of a trigger the event has; it
    // cannot make one.
    if (!pTrigger)
    {
        FatalError("CEvent::Modify - Event %s has no trigger for its %s section\n%s", m_Name.c_str(), section,
                   buffer.GetErrorInfo());
    }
    buffer.ReadKeywords(*pTrigger);
}

bool CEvent::IsStartConditionMet()
{
    return m_pStartTrigger->Update();
}

bool CEvent::IsEndConditionMet()
{
    // Without an end trigger, the list never ends the event.
    return m_pEndTrigger && m_pEndTrigger->Update();
}

bool CEvent::IsRunning()
{
    return m_bRunning;
}

bool CEvent::IsFinished()
{
    return m_bFinished;
}

void CEvent::Start()
{
}

void CEvent::End()
{
    // Only sets the flag; the list skips a finished event from then on, and Reset leaves it set.
    m_bFinished = true;
}

void CEvent::Update()
{
}

void CEvent::Reset()
{
    m_pStartTrigger->Reset();
    if (m_pEndTrigger)
    {
        m_pEndTrigger->Reset();
    }
    m_bRunning = false;
}

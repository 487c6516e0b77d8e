#include "events/Trigger.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"

#include <memory>

namespace
{
// A multi-trigger holds triggers of its own, and reading, copying and
// deleting a trigger all go as deep as its blocks nest: like included files,
// the nesting is limited, so that no script can run the stack out.
constexpr u32 MAX_TRIGGER_DEPTH = 32;

// The trigger blocks being read now, one inside the other.
u32 s_u32ReadDepth = 0;

// Counted for the reading of one block, also when a fatal error leaves it
// early (a harness that goes on after the error).
class CReadDepth
{
public:
    CReadDepth() { ++s_u32ReadDepth; }
    ~CReadDepth() { --s_u32ReadDepth; }
    CReadDepth(const CReadDepth&) = delete;
    CReadDepth& operator=(const CReadDepth&) = delete;
};
} // namespace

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
    std::unique_ptr<CTrigger> pTrigger(CMaker<CTrigger>::Make(buffer.GetToken()));
    if (!pTrigger)
    {
        return nullptr;
    }
    buffer.NextToken();
    const CReadDepth depth;
    pTrigger->Init(buffer);
    return pTrigger.release();
}

void CTrigger::ReplaceTrigger(CDataBuffer& buffer, CTrigger*& pTrigger, const char* reader)
{
    if (s_u32ReadDepth >= MAX_TRIGGER_DEPTH)
    {
        FatalError("%s - Triggers nest too deeply.\n%s", reader, buffer.GetErrorInfo());
    }
    // The old trigger goes only once the new one is read: an error in the
    // new block leaves the owner holding its old trigger, not a freed one.
    CTrigger* pNew = ReadTrigger(buffer);
    if (!pNew)
    {
        FatalError("%s - Unknown Trigger class <%s>\n%s", reader, buffer.GetToken().c_str(), buffer.GetErrorInfo());
    }
    delete pTrigger;
    pTrigger = pNew;
}

CTrigger* CTrigger::CloneTrigger(CTrigger* pTrigger)
{
    return pTrigger ? pTrigger->m_pMaker->Clone(pTrigger) : nullptr;
}

void CTrigger::ReadBlock(CDataBuffer& buffer)
{
    buffer.ReadKeywords(*this);
}

bool CTrigger::Fire()
{
    if (!m_bLoop)
    {
        m_bTriggered = true;
    }
    return true;
}

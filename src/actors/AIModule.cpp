#include "actors/AIModule.h"

#include "core/DataBuffer.h"
#include "core/FrameTimer.h"

bool CAIModule::Init(CDataBuffer& buffer)
{
    buffer.ReadKeywords(*this);
    return VerifyParseData();
}

bool CAIModule::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("delay"))
    {
        m_f32Delay = buffer.GetFloat();
        return true;
    }
    // "}" is consumed and ends the block; any other word is the enemy's.
    buffer.IsToken("}");
    return false;
}

bool CAIModule::TickTimer()
{
    m_f32Timer -= GetGameDelta();
    if (m_f32Timer > 0.0f)
    {
        return false;
    }
    m_f32Timer = m_f32Delay;
    return true;
}

/*
 * Reads the optional age window; an end whose keyword is absent stays at 0.
 */
#include "particles/PEffector.h"

#include "core/DataBuffer.h"

bool CPEffector::ParseKeywords(CDataBuffer& buffer)
{
    m_fFrom = 0.0f;
    m_fTo = 0.0f;
    if (buffer.IsToken("from"))
    {
        m_fFrom = buffer.GetFloat();
    }
    if (buffer.IsToken("to"))
    {
        m_fTo = buffer.GetFloat();
    }
    return true;
}

/*
 * Reads the event's block, and on Start marks the owning list finished, if any.
 */
#include "events/EEndEventList.h"

#include "events/EventList.h"

CEEndEventListMaker g_EEndEventListMaker;

bool CEEndEventList::Init(CDataBuffer& buffer)
{
    return ReadBlock(buffer);
}

void CEEndEventList::Start()
{
    if (m_pOwner)
    {
        m_pOwner->m_bFinished = true;
    }
}

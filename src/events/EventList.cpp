#include "events/EventList.h"

#include "core/AssetRegistry.h"
#include "core/DataBuffer.h"
#include "core/FatalError.h"
#include "events/Event.h"

#include <memory>

CEventList::CEventList()
{
    CEventList::Clear();
}

CEventList::~CEventList()
{
    CEventList::Release();
    DeleteEvents(m_RetiredEvents);
}

bool CEventList::Clear()
{
    m_bFinished = false;
    return CStdInterface::Clear();
}

bool CEventList::Release()
{
    ++m_u32ReleaseCount;
    if (m_bUpdating)
    {
        // The event whose Start got here is still running: it and the others
        // go once the walk is over.
        m_RetiredEvents.insert(m_RetiredEvents.end(), m_Events.begin(), m_Events.end());
        m_Events.clear();
    }
    else
    {
        DeleteEvents(m_Events);
    }
    return CEventList::Clear();
}

void CEventList::DeleteEvents(std::vector<CEvent*>& events)
{
    for (CEvent* pEvent : events)
    {
        delete pEvent;
    }
    events.clear();
}

bool CEventList::Init(CDataBuffer& buffer)
{
    if (!ReadUncheckedBlock(buffer, "EventList"))
    {
        return false;
    }
    m_bInit = m_bReady = true;
    return true;
}

bool CEventList::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("Event"))
    {
        ReadEvent(buffer);
        return true;
    }
    if (buffer.IsToken("add_list"))
    {
        ReadAddList(buffer);
        return true;
    }
    if (buffer.IsToken("#include"))
    {
        ReadIncludedFile(buffer);
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

void CEventList::ReadEvent(CDataBuffer& buffer)
{
    // The class name stays current until it is known, so that the message
    // points at it.
    const std::string className = buffer.GetToken();
    std::unique_ptr<CEvent> pEvent(CMaker<CEvent>::Make(className));
    if (!pEvent)
    {
        FatalError("CEventList::ParseKeywords - Unknown Event class <%s>\n%s", className.c_str(),
                   buffer.GetErrorInfo());
    }
    buffer.NextToken();
    pEvent->Init(buffer);
    AddEvent(pEvent.release());
}

void CEventList::ReadAddList(CDataBuffer& buffer)
{
    // The name stays current until it is known, so that the message points
    // at it.
    CEventList* pSource = nullptr;
    FindAsset<CEventList>(g_AssetRegistry, buffer.GetToken(), pSource, true);
    // A list is filed before it is read, so it can find itself: each such
    // line would double it.
    if (pSource == this)
    {
        FatalError("CEventList::ParseKeywords.add_list - A list cannot add itself: %s", buffer.GetErrorInfo());
    }
    buffer.NextToken();
    pSource->CopyEventsTo(*this);
    while (buffer.IsToken("modify_event"))
    {
        ReadModifyEvent(buffer);
        if (buffer.IsToken("}"))
        {
            return;
        }
    }
}

void CEventList::ReadModifyEvent(CDataBuffer& buffer)
{
    CEvent* pEvent = FindEvent(buffer.GetToken());
    if (!pEvent)
    {
        FatalError("CEventList::ParseKeywords.modify_event - Unknown Event: %s", buffer.GetErrorInfo());
    }
    buffer.NextToken();
    pEvent->Modify(buffer);
}

void CEventList::ReadIncludedFile(CDataBuffer& buffer)
{
    // The directory of the file being read ends in its separator, so the name
    // follows it directly, and so does the file name that messages show.
    const std::string path = buffer.m_Directory + buffer.GetString();
    m_Include.Read(buffer, path, [this](CDataBuffer& included) { return ParseKeywords(included); });
}

void CEventList::AddEvent(CEvent* pEvent)
{
    pEvent->m_pOwner = this;
    m_Events.push_back(pEvent);
}

void CEventList::Update()
{
    const bool bWasUpdating = m_bUpdating;
    m_bUpdating = true;
    const u32 u32ReleaseCount = m_u32ReleaseCount;
    // By index: a list released by one of its events is done for this frame,
    // even when it was read again at once.
    for (size_t i = 0; i < m_Events.size() && m_u32ReleaseCount == u32ReleaseCount; ++i)
    {
        CEvent* pEvent = m_Events[i];
        if (pEvent->IsFinished())
        {
            continue;
        }
        if (pEvent->IsStartConditionMet())
        {
            pEvent->Start();
        }
        else if (pEvent->IsEndConditionMet())
        {
            pEvent->End();
        }
        else if (pEvent->IsRunning())
        {
            pEvent->Update();
        }
    }
    m_bUpdating = bWasUpdating;
    if (!m_bUpdating)
    {
        DeleteEvents(m_RetiredEvents);
    }
}

void CEventList::ResetGameplayEvents()
{
    for (CEvent* pEvent : m_Events)
    {
        if (!pEvent->IsFinished() && pEvent->m_bGameplayEvent)
        {
            pEvent->Reset();
        }
    }
}

void CEventList::ResetAll()
{
    for (CEvent* pEvent : m_Events)
    {
        pEvent->Reset();
    }
    m_bFinished = false;
}

CEvent* CEventList::FindEvent(const std::string& name) const
{
    for (CEvent* pEvent : m_Events)
    {
        if (pEvent->m_Name == name)
        {
            return pEvent;
        }
    }
    return nullptr;
}

void CEventList::CopyEventsTo(CEventList& target) const
{
    // Counted first: a list may copy its own events.
    const size_t count = m_Events.size();
    for (size_t i = 0; i < count; ++i)
    {
        CEvent* pEvent = m_Events[i];
        target.AddEvent(pEvent->m_pMaker->Clone(pEvent));
    }
}

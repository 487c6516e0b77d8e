#pragma once
// An ordered list of events that it owns, advanced once a frame. Each frame
// every unfinished event either starts (its start trigger fired), ends (its
// end trigger fired) or, when running, is updated.
//
// Script block: "EventList" <name>, then "Event" <class> <event block>,
// "add_list" <list name> with optional "modify_event" blocks, "#include"
// <file>, and the keywords every asset knows.

#include "core/Asset.h"
#include "core/ScriptInclude.h"
#include "core/StdInterface.h"
#include "core/Types.h"

#include <string>
#include <vector>

class CDataBuffer;
class CEvent;

class CEventList : public CStdInterface, public CAsset
{
public:
    CEventList();
    CEventList(const CEventList&) = delete;
    CEventList& operator=(const CEventList&) = delete;
    ~CEventList() override;

    bool Clear() override;
    // Deletes every event. Called from inside Update (an event's Start that
    // leaves the level), the events are kept alive until Update returns and
    // the walk stops.
    bool Release() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    void Update();
    void ResetGameplayEvents();
    void ResetAll();
    // The first event with exactly this name (case counts), or null.
    CEvent* FindEvent(const std::string& name) const;
    // Appends a copy of every event, in order; the target owns the copies.
    void CopyEventsTo(CEventList& target) const;

    std::vector<CEvent*> m_Events; // owned
    bool m_bFinished;              // set by the list's CEEndEventList

private:
    void AddEvent(CEvent* pEvent);
    void ReadEvent(CDataBuffer& buffer);
    void ReadAddList(CDataBuffer& buffer);
    void ReadModifyEvent(CDataBuffer& buffer);
    void ReadIncludedFile(CDataBuffer& buffer);
    void DeleteEvents(std::vector<CEvent*>& events);

    // Released while it was being updated: the walk stops when this changes.
    u32 m_u32ReleaseCount = 0;
    bool m_bUpdating = false;
    // Events released during Update, deleted once the walk is over.
    std::vector<CEvent*> m_RetiredEvents;
    CScriptInclude m_Include{"CEventList::ParseKeywords", CScriptInclude::END_ANYWHERE};
};

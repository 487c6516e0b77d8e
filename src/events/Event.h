#pragma once
// A scripted action with a start condition and an optional end condition,
// each a trigger that the event owns. Its list polls the conditions once a
// frame and calls Start or End; a finished event is skipped from then on.

#include "core/Maker.h"

#include <string>

class CDataBuffer;
class CEventList;
class CTrigger;

class CEvent : public CMakeableObject<CEvent>
{
public:
    CEvent() = default;
    CEvent& operator=(const CEvent&) = delete;
    virtual ~CEvent();

    // Sets the class's defaults, reads the event block and verifies it.
    virtual bool Init(CDataBuffer& buffer) = 0;
    virtual bool ParseKeywords(CDataBuffer& buffer);
    virtual bool VerifyParseData(CDataBuffer& buffer);
    // Applies a "modify_event" block to the settings the event already has.
    virtual void Modify(CDataBuffer& buffer);
    virtual bool IsStartConditionMet();
    virtual bool IsEndConditionMet();
    virtual bool IsRunning();
    virtual bool IsFinished();
    virtual void Start();
    virtual void End();
    virtual void Update();
    // Rearms the triggers; a finished event stays finished.
    virtual void Reset();

    CTrigger* m_pStartTrigger = nullptr; // owned; every event needs one
    CTrigger* m_pEndTrigger = nullptr;   // owned; may be null
    bool m_bLoop = false;                // read and copied; nothing acts on it
    bool m_bRunning = false;             // no event sets it, so Update is never called
    bool m_bFinished = false;
    bool m_bGameplayEvent = false; // reset when the player restarts from a respawn point
    std::string m_Name = "INVALID";
    CEventList* m_pOwner = nullptr; // the list that holds the event

protected:
    // A copy takes the maker, the flags, the name and the class's own fields,
    // and copies of the triggers made through their own makers. It belongs
    // to no list until one appends it.
    CEvent(const CEvent& other);

    // The common shape of Init once the defaults are set.
    bool ReadBlock(CDataBuffer& buffer);

private:
    void ModifyTrigger(CDataBuffer& buffer, CTrigger* pTrigger, const char* section);
};

#pragma once
// A condition that its owner polls once a frame. A trigger fires once and
// then stays quiet until it is reset, unless it loops: then it fires in every
// poll in which its condition holds.

#include "core/Maker.h"

class CDataBuffer;

class CTrigger : public CMakeableObject<CTrigger>
{
public:
    CTrigger() = default;
    CTrigger& operator=(const CTrigger&) = delete;
    virtual ~CTrigger() = default;

    // Sets the class's defaults and reads the trigger block.
    virtual bool Init(CDataBuffer& buffer) = 0;
    // "loop" <bool>; "}" is consumed and ends the block; any other word ends
    // it unread, for the enclosing reader.
    virtual bool ParseKeywords(CDataBuffer& buffer);
    // True when the trigger fires in this poll.
    virtual bool Update() = 0;
    virtual void Reset();

    // Reads "<class name> <trigger block>" into a new trigger made by that
    // class name, owned by the caller. For a class no maker knows: null, with
    // the class name left current so that the caller's message points at it.
    static CTrigger* ReadTrigger(CDataBuffer& buffer);
    // Replaces the owned trigger with the one read next; a class no maker
    // knows, or triggers nested more than 32 deep, end the program, the
    // message naming the reader.
    static void ReplaceTrigger(CDataBuffer& buffer, CTrigger*& pTrigger, const char* reader);
    // A copy made by the trigger's own maker; null for null.
    static CTrigger* CloneTrigger(CTrigger* pTrigger);

    bool m_bTriggered = false; // the latch: set when a trigger without loop has fired
    bool m_bLoop = false;

protected:
    // Copies take every field, the maker included.
    CTrigger(const CTrigger&) = default;

    void ReadBlock(CDataBuffer& buffer);
    // The latch rule, once a class's condition holds.
    bool Fire();
};

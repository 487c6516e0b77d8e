#pragma once
// An event that keeps the player inside the camera's view from its start:
//
//     Event CELockPlayer lock True  startTrigger CTPlayerPos pos 1200
//         endTrigger CTPlayerPos pos 1800
//
// Its end lets the player leave the view again and leaves the event
// unfinished, so that a later start locks again.

#include "events/Event.h"

class CELockPlayer : public CEvent
{
public:
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Start() override;
    void End() override;

    bool m_bLock = true;

private:
    static void KeepPlayerOnScreen(bool bKeep);
};

class CELockPlayerMaker : public CClassMaker<CEvent, CELockPlayer>
{
public:
    CELockPlayerMaker() : CClassMaker<CEvent, CELockPlayer>("CELockPlayer") {}
};

extern CELockPlayerMaker g_ELockPlayerMaker;

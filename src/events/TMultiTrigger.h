#pragma once
// A trigger made of two others. "or" fires once either has fired, "and" once
// both have; "consecutive" waits for the first and only then starts the
// second afresh, firing when the second fires.
//
// Block: "first_trigger" <class> <block>, "second_trigger" <class> <block>,
// "type" "and" | "or", "consecutive" <bool>, "loop".

#include "core/Types.h"
#include "events/Trigger.h"

constexpr u8 MULTI_TRIGGER_OR = 0;
constexpr u8 MULTI_TRIGGER_AND = 1;

class CTMultiTrigger : public CTrigger
{
public:
    CTMultiTrigger() = default;
    // Each multi-trigger owns its sub-triggers, so a copy gets copies of its
    // own: shared ones would be polled twice a frame, from two lists, and
    // deleted twice.
    CTMultiTrigger(const CTMultiTrigger& other);
    ~CTMultiTrigger() override;

    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;
    bool Update() override;
    void Reset() override;

    CTrigger* m_pFirstTrigger = nullptr;  // owned
    CTrigger* m_pSecondTrigger = nullptr; // owned
    u8 m_u8Type = MULTI_TRIGGER_OR;
    bool m_bConsecutive = false;
    bool m_bFirstFired = false;
    bool m_bSecondFired = false;

private:
    bool UpdateConsecutive();
    bool UpdateTogether();
};

class CTMultiTriggerMaker : public CClassMaker<CTrigger, CTMultiTrigger>
{
public:
    CTMultiTriggerMaker() : CClassMaker<CTrigger, CTMultiTrigger>("CTMultiTrigger") {}
};

extern CTMultiTriggerMaker g_TMultiTriggerMaker;

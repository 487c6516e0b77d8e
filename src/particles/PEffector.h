#pragma once
// Changes the live particles of a system over a window of their age, from
// "from" to "to" seconds. Made by class name from the system's definition
// file like the initializers (see PInitializer.h): "from", "to", then the
// class's own keywords, in that order.

#include "core/Maker.h"

class CDataBuffer;
class CParticleSystem;

class CPEffector : public CMakeableObject<CPEffector>
{
public:
    CPEffector() = default;
    CPEffector& operator=(const CPEffector&) = delete;
    virtual ~CPEffector() = default;

    // The window; derived classes read their own keywords after it.
    virtual bool ParseKeywords(CDataBuffer& buffer);
    // Once per owner update, before the particles move, on every live
    // particle of the owner.
    virtual void Apply() = 0;

    // A copy made by the effector's own maker.
    CPEffector* Clone() { return m_pMaker->Clone(this); }

    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;
    CParticleSystem* m_pOwner = nullptr;

protected:
    CPEffector(const CPEffector&) = default;

    // The fade rule on one particle's property P, its rate per second R and
    // the age S at which its fade began (0: none). Within the window a
    // particle not yet fading gets R = (target - P) / (to - from), so that P
    // reaches the target by the window's end; once past it, R and S return
    // to 0 and P stops changing.
    template <class TValue, class TDrawTarget>
    void Fade(float fAge, const TValue& value, TValue& rate, float& fFadeStart, TDrawTarget drawTarget) const
    {
        if (fFadeStart == 0.0f && m_fFrom <= fAge && fAge < m_fTo)
        {
            rate = (drawTarget() - value) / (m_fTo - m_fFrom);
            fFadeStart = fAge;
        }
        if (fFadeStart != 0.0f && fFadeStart < m_fTo && fAge > m_fTo)
        {
            rate = TValue();
            fFadeStart = 0.0f;
        }
    }
};

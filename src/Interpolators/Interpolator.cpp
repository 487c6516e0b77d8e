/*
 * Runs an interpolator by its flags: Init reads a block and sets m_bInit and m_bReady, Set gives
 * an initialised one new numbers and makes it ready, and Start makes it active at t = 0. Step or
 * UpdateTarget then advances it once a frame. A call whose flags are not set changes nothing, and
 * GetValue and Step then return the last value.
 */
#include "Interpolators/Interpolator.h"

#include "core/DataBuffer.h"
#include "core/FrameTimer.h"

CInterpolator::CInterpolator()
{
    CInterpolator::Clear();
}

bool CInterpolator::Clear()
{
    m_fStart = 0.0f;
    m_fEnd = 0.0f;
    m_fAccel = 0.0f;
    m_fT = 0.0f;
    m_fSpeed = 0.0f;
    m_fValue = 0.0f;
    m_bActive = false;
    m_pTarget = nullptr;
    return CStdInterface::Clear();
}

bool CInterpolator::Init(CDataBuffer& buffer)
{
    // A second Init needs a Clear first, because either flag refuses it.
    if (m_bInit || m_bReady)
    {
        return false;
    }
    // Unlike other blocks, the type keyword may be left out: a bare block
    // has no name of its own, and a "name" keyword may give one.
    if (buffer.IsToken("Interpolator"))
    {
        m_Name = buffer.GetString();
    }
    else
    {
        // Consumes the opening brace of a bare block when there is one.
        buffer.IsToken("{");
    }
    buffer.ReadKeywords(*this);
    if (!VerifyParsedData())
    {
        return false;
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CInterpolator::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("start"))
    {
        m_fStart = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("end"))
    {
        m_fEnd = buffer.GetFloat();
        return true;
    }
    if (buffer.IsToken("speed"))
    {
        m_fSpeed = buffer.GetFloat();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

void CInterpolator::Set(float fSpeed, float fStart, float fEnd, float fAccel)
{
    if (!m_bInit)
    {
        return;
    }
    m_fSpeed = fSpeed;
    m_fStart = fStart;
    m_fEnd = fEnd;
    m_fAccel = fAccel;
    m_bReady = true;
}

void CInterpolator::Start()
{
    if (!(m_bInit && m_bReady))
    {
        return;
    }
    m_fT = 0.0f;
    m_fValue = m_fStart;
    m_bActive = true;
}

float CInterpolator::Step()
{
    if (!(m_bInit && m_bReady && m_bActive))
    {
        return m_fValue;
    }
    // t moves by the old speed before the acceleration changes it. At a delta of 0.5, speed 2 and
    // acceleration 1, t goes from 0 to 1 and the speed becomes 2.5.
    m_fT += g_FrameDelta * m_fSpeed;
    m_fSpeed += g_FrameDelta * m_fAccel;
    m_fValue = GetValue(m_fT);
    return m_fValue;
}

float CInterpolator::GetValue(float fT) const
{
    if (!(m_bInit && m_bReady && m_bActive))
    {
        return m_fValue;
    }
    return Line(fT);
}

void CInterpolator::UpdateTarget()
{
    if (!(m_bInit && m_bReady))
    {
        return;
    }
    // Without a target Step is not called, so t stays where it is.
    if (m_pTarget && m_bActive)
    {
        *m_pTarget = Step();
    }
}

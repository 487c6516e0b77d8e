#include "Interpolators/LinearInterpolator.h"

#include "core/AssetRegistry.h"
#include "core/FrameTimer.h"

float CLinearInterpolator::Step()
{
    m_fT += g_FrameDelta * m_fSpeed;
    m_fValue = GetValue(m_fT);
    return m_fValue;
}

void CLinearInterpolator::Setup(float fStart, float fEnd)
{
    m_fStart = fStart;
    m_fEnd = fEnd;
    MakeDefaultName<CLinearInterpolator>(m_Name);
    m_eAssetType = 0xFF;
    // Both flags, so that Start, which needs them, works on it.
    m_bInit = VerifyParsedData();
    m_bReady = m_bInit;
}

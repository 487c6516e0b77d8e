/*
 * Gives each new particle one draw from the size range. Both ends are set to 0 before the optional
 * "Size" keyword is read.
 */
#include "particles/PISize.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "particles/ParticleRanges.h"

CPISizeMaker g_PISizeMaker;

bool CPISize::ParseKeywords(CDataBuffer& buffer)
{
    m_fMinSize = 0.0f;
    m_fMaxSize = 0.0f;
    if (buffer.IsToken("Size"))
    {
        ParseRange(buffer, m_fMinSize, m_fMaxSize);
    }
    return true;
}

void CPISize::Initialize(Particle& particle)
{
    particle.m_fSize = DrawRange(m_fMinSize, m_fMaxSize);
}

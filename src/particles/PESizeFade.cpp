/*
 * Fades each live particle's size by passing its size, size rate and fade start to the shared fade
 * rule. The window comes first, then an optional "Size" range, and a target is drawn only when
 * that particle's fade begins.
 */
#include "particles/PESizeFade.h"

#include "core/DataBuffer.h"
#include "particles/ParticleRanges.h"
#include "particles/ParticleSystem.h"

CPESizeFadeMaker g_PESizeFadeMaker;

bool CPESizeFade::ParseKeywords(CDataBuffer& buffer)
{
    CPEffector::ParseKeywords(buffer);
    m_fMinSize = 0.0f;
    m_fMaxSize = 0.0f;
    if (buffer.IsToken("Size"))
    {
        ParseRange(buffer, m_fMinSize, m_fMaxSize);
    }
    return true;
}

void CPESizeFade::Apply()
{
    Particle* pParticles = m_pOwner->m_pParticles;
    for (u32 i = 0; i < m_pOwner->m_u32MaxParticles; ++i)
    {
        Particle& particle = pParticles[i];
        if (particle.m_bAlive)
        {
            Fade(particle.m_fAge, particle.m_fSize, particle.m_fSizeRate, particle.m_fSizeFadeStart,
                 [this] { return DrawRange(m_fMinSize, m_fMaxSize); });
        }
    }
}

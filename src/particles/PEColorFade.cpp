/*
 * Fades each live particle's colour by passing its colour, colour rate and fade start to the
 * shared fade rule, which draws a target only when that particle's fade begins.
 */
#include "particles/PEColorFade.h"

#include "core/DataBuffer.h"
#include "particles/ParticleRanges.h"
#include "particles/ParticleSystem.h"

CPEColorFadeMaker g_PEColorFadeMaker;

bool CPEColorFade::ParseKeywords(CDataBuffer& buffer)
{
    CPEffector::ParseKeywords(buffer);
    // Both ends are reset before the optional keyword, so leaving out "Color" keeps no values from
    // an earlier parse.
    m_MinColor = D3DXCOLOR();
    m_MaxColor = D3DXCOLOR();
    if (buffer.IsToken("Color"))
    {
        ParseColorRange(buffer, m_MinColor, m_MaxColor);
    }
    return true;
}

void CPEColorFade::Apply()
{
    Particle* pParticles = m_pOwner->m_pParticles;
    for (u32 i = 0; i < m_pOwner->m_u32MaxParticles; ++i)
    {
        Particle& particle = pParticles[i];
        if (particle.m_bAlive)
        {
            Fade(particle.m_fAge, particle.m_Color, particle.m_ColorRate, particle.m_fColorFadeStart,
                 [this] { return DrawColor(m_MinColor, m_MaxColor); });
        }
    }
}

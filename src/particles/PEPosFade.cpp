/*
 * Moves each live particle towards a random position by passing its position and its velocity,
 * which acts as the position's rate, to the shared fade rule. A target is drawn from the
 * "Position" range only when that particle's fade begins.
 */
#include "particles/PEPosFade.h"

#include "core/DataBuffer.h"
#include "particles/ParticleRanges.h"
#include "particles/ParticleSystem.h"

CPEPosFadeMaker g_PEPosFadeMaker;

bool CPEPosFade::ParseKeywords(CDataBuffer& buffer)
{
    CPEffector::ParseKeywords(buffer);
    m_MinVector = D3DXVECTOR3();
    m_MaxVector = D3DXVECTOR3();
    if (buffer.IsToken("Position"))
    {
        ParseVectorRange(buffer, m_MinVector, m_MaxVector);
    }
    return true;
}

void CPEPosFade::Apply()
{
    Particle* pParticles = m_pOwner->m_pParticles;
    for (u32 i = 0; i < m_pOwner->m_u32MaxParticles; ++i)
    {
        Particle& particle = pParticles[i];
        if (particle.m_bAlive)
        {
            Fade(particle.m_fAge, particle.m_Position, particle.m_Velocity, particle.m_fPosFadeStart,
                 [this] { return DrawVector(m_MinVector, m_MaxVector); });
        }
    }
}

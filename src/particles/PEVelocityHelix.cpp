/*
 * Reads the window and the helix values, then overwrites the velocity of each live particle whose
 * age lies inside the window.
 */
#include "particles/PEVelocityHelix.h"

#include "core/DataBuffer.h"
#include "particles/ParticleRanges.h"
#include "particles/ParticleSystem.h"

#include <cmath>

CPEVelocityHelixMaker g_PEVelocityHelixMaker;

bool CPEVelocityHelix::ParseKeywords(CDataBuffer& buffer)
{
    CPEffector::ParseKeywords(buffer);
    ParseHelix(buffer, m_Velocity, m_fSpeedA, m_fSpeedB);
    return true;
}

void CPEVelocityHelix::Apply()
{
    Particle* pParticles = m_pOwner->m_pParticles;
    for (u32 i = 0; i < m_pOwner->m_u32MaxParticles; ++i)
    {
        Particle& particle = pParticles[i];
        if (particle.m_bAlive)
        {
            const float fAge = particle.m_fAge;
            if (m_fFrom <= fAge && fAge <= m_fTo)
            {
                // Example: V = (2, 2, 1) with a = b = pi gives (2, 0, 1) at age 0.5 and (0, -2, 1)
                // at age 1.
                particle.m_Velocity = D3DXVECTOR3(std::sin(m_fSpeedA * fAge) * m_Velocity.x,
                                                  std::cos(m_fSpeedB * fAge) * m_Velocity.y, m_Velocity.z);
            }
        }
    }
}

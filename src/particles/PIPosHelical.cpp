/*
 * Reads the helix values and places each new particle from its owner's current system time.
 */
#include "particles/PIPosHelical.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "particles/ParticleRanges.h"
#include "particles/ParticleSystem.h"

#include <cmath>

CPIPosHelicalMaker g_PIPosHelicalMaker;

bool CPIPosHelical::ParseKeywords(CDataBuffer& buffer)
{
    ParseHelix(buffer, m_Velocity, m_fSpeedA, m_fSpeedB);
    return true;
}

void CPIPosHelical::Initialize(Particle& particle)
{
    const float fTime = m_pOwner->m_fSystemTime;
    // Example: V = (1, 3, 0.5) with a = b = pi gives (3, 0.5, 0) at t = 0 and (0, 0.5, 1) at t =
    // 0.5.
    particle.m_Position = D3DXVECTOR3(std::cos(fTime * m_fSpeedB) * m_Velocity.y, m_Velocity.z,
                                      std::sin(fTime * m_fSpeedA) * m_Velocity.x);
}

#include "particles/PIPosHelical.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"

#include <cmath>

CPIPosHelicalMaker g_PIPosHelicalMaker;

bool CPIPosHelical::ParseKeywords(CDataBuffer& buffer)
{
    m_Velocity = D3DXVECTOR3();
    m_fSpeedA = 0.0f;
    m_fSpeedB = 0.0f;
    if (buffer.IsToken("Velocity"))
    {
        buffer.GetVector3(m_Velocity);
    }
    if (buffer.IsToken("Speed"))
    {
        m_fSpeedA = buffer.GetFloat();
        m_fSpeedB = buffer.GetFloat();
    }
    return true;
}

void CPIPosHelical::Initialize(Particle& particle)
{
    const float fTime = m_pOwner->m_fSystemTime;
    particle.m_Position = D3DXVECTOR3(std::cos(fTime * m_fSpeedB) * m_Velocity.y, m_Velocity.z,
                                      std::sin(fTime * m_fSpeedA) * m_Velocity.x);
}

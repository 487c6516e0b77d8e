/*
 * Gives each new particle its own per-axis draw from the velocity range, which is reset before the
 * optional "Velocity" keyword is read.
 */
#include "particles/PIVel.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "particles/ParticleRanges.h"

CPIVelMaker g_PIVelMaker;

bool CPIVel::ParseKeywords(CDataBuffer& buffer)
{
    m_MinVector = D3DXVECTOR3();
    m_MaxVector = D3DXVECTOR3();
    if (buffer.IsToken("Velocity"))
    {
        ParseVectorRange(buffer, m_MinVector, m_MaxVector);
    }
    return true;
}

void CPIVel::Initialize(Particle& particle)
{
    particle.m_Velocity = DrawVector(m_MinVector, m_MaxVector);
}

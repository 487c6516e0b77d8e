/*
 * Gives each new particle its own draw from the acceleration range, which is reset before the
 * optional "Acceleration" keyword is read.
 */
#include "particles/PIAccel.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "particles/ParticleRanges.h"

CPIAccelMaker g_PIAccelMaker;

bool CPIAccel::ParseKeywords(CDataBuffer& buffer)
{
    m_MinVector = D3DXVECTOR3();
    m_MaxVector = D3DXVECTOR3();
    if (buffer.IsToken("Acceleration"))
    {
        ParseVectorRange(buffer, m_MinVector, m_MaxVector);
    }
    return true;
}

void CPIAccel::Initialize(Particle& particle)
{
    particle.m_Acceleration = DrawVector(m_MinVector, m_MaxVector);
}

/*
 * Gives each new particle its own draw from the position range, which is reset before the optional
 * "Position" keyword is read.
 */
#include "particles/PIPos.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "particles/ParticleRanges.h"

CPIPosMaker g_PIPosMaker;

bool CPIPos::ParseKeywords(CDataBuffer& buffer)
{
    m_MinVector = D3DXVECTOR3();
    m_MaxVector = D3DXVECTOR3();
    if (buffer.IsToken("Position"))
    {
        ParseVectorRange(buffer, m_MinVector, m_MaxVector);
    }
    return true;
}

void CPIPos::Initialize(Particle& particle)
{
    particle.m_Position = DrawVector(m_MinVector, m_MaxVector);
}

/*
 * Places each new particle along the next direction from g_RandomDirectionTable, scaled by
 * "Magnitude"; without that keyword the magnitude is 0.
 */
#include "particles/PIPosSpherical.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "core/RandomTables.h"

CPIPosSphericalMaker g_PIPosSphericalMaker;

bool CPIPosSpherical::ParseKeywords(CDataBuffer& buffer)
{
    m_fMagnitude = 0.0f;
    if (buffer.IsToken("Magnitude"))
    {
        m_fMagnitude = buffer.GetFloat();
    }
    return true;
}

void CPIPosSpherical::Initialize(Particle& particle)
{
    particle.m_Position = g_RandomDirectionTable.Draw() * m_fMagnitude;
}

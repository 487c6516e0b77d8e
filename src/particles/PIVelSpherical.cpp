/*
 * Gives each new particle a velocity: the next random unit direction from the shared table, scaled
 * by the definition's magnitude.
 */
#include "particles/PIVelSpherical.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "core/RandomTables.h"

CPIVelSphericalMaker g_PIVelSphericalMaker;

bool CPIVelSpherical::ParseKeywords(CDataBuffer& buffer)
{
    // With no "Magnitude" keyword the speed stays 0, so particles start at rest.
    m_fMagnitude = 0.0f;
    if (buffer.IsToken("Magnitude"))
    {
        m_fMagnitude = buffer.GetFloat();
    }
    return true;
}

void CPIVelSpherical::Initialize(Particle& particle)
{
    particle.m_Velocity = g_RandomDirectionTable.Draw() * m_fMagnitude;
}

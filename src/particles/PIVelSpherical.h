#pragma once
// A new particle flying off in a random direction: the next random unit
// direction times "Magnitude" as its velocity.

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPIVelSpherical : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    float m_fMagnitude = 0.0f;
};

class CPIVelSphericalMaker : public CClassMaker<CPInitializer, CPIVelSpherical>
{
public:
    CPIVelSphericalMaker() : CClassMaker<CPInitializer, CPIVelSpherical>("CPIVelSpherical") {}
};

extern CPIVelSphericalMaker g_PIVelSphericalMaker;

#pragma once
// A new particle on a sphere: the next random unit direction times "Magnitude".

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPIPosSpherical : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    float m_fMagnitude = 0.0f;
};

class CPIPosSphericalMaker : public CClassMaker<CPInitializer, CPIPosSpherical>
{
public:
    CPIPosSphericalMaker() : CClassMaker<CPInitializer, CPIPosSpherical>("CPIPosSpherical") {}
};

extern CPIPosSphericalMaker g_PIPosSphericalMaker;

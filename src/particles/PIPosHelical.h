#pragma once
// New particles on a helix traced over the system's time: at system time t
// the position is (cos(t x b) x V.y, V.z, sin(t x a) x V.x), so every
// particle of one frame starts at the same point.
// Keywords: "Velocity" V (three numbers), "Speed" a b (radians per second).

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPIPosHelical : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    D3DXVECTOR3 m_Velocity;
    float m_fSpeedA = 0.0f;
    float m_fSpeedB = 0.0f;
};

class CPIPosHelicalMaker : public CClassMaker<CPInitializer, CPIPosHelical>
{
public:
    CPIPosHelicalMaker() : CClassMaker<CPInitializer, CPIPosHelical>("CPIPosHelical") {}
};

extern CPIPosHelicalMaker g_PIPosHelicalMaker;

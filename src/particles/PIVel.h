#pragma once
// A new particle's velocity, drawn per axis: "Velocity" vector range.

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPIVel : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    D3DXVECTOR3 m_MinVector;
    D3DXVECTOR3 m_MaxVector;
};

class CPIVelMaker : public CClassMaker<CPInitializer, CPIVel>
{
public:
    CPIVelMaker() : CClassMaker<CPInitializer, CPIVel>("CPIVel") {}
};

extern CPIVelMaker g_PIVelMaker;

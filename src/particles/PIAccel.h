/*
 * Declares the acceleration initializer and its maker, a global built with the name "CPIAccel", by
 * which a system's definition file makes this initializer.
 */
#pragma once
// A new particle's acceleration, drawn per axis: "Acceleration" vector range.

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPIAccel : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    D3DXVECTOR3 m_MinVector;
    D3DXVECTOR3 m_MaxVector;
};

class CPIAccelMaker : public CClassMaker<CPInitializer, CPIAccel>
{
public:
    CPIAccelMaker() : CClassMaker<CPInitializer, CPIAccel>("CPIAccel") {}
};

extern CPIAccelMaker g_PIAccelMaker;

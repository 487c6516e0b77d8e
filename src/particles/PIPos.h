#pragma once
// A new particle's position, drawn per axis: "Position" vector range.

#include "particles/PInitializer.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPIPos : public CPInitializer
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Initialize(Particle& particle) override;

    D3DXVECTOR3 m_MinVector;
    D3DXVECTOR3 m_MaxVector;
};

class CPIPosMaker : public CClassMaker<CPInitializer, CPIPos>
{
public:
    CPIPosMaker() : CClassMaker<CPInitializer, CPIPos>("CPIPos") {}
};

extern CPIPosMaker g_PIPosMaker;

#pragma once
// Runs each particle's position towards a random target within the window
// ("Position" vector range): its velocity is overwritten at the window's
// start and set to 0 after it; acceleration still applies.

#include "particles/PEffector.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPEPosFade : public CPEffector
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Apply() override;

    D3DXVECTOR3 m_MinVector;
    D3DXVECTOR3 m_MaxVector;
};

class CPEPosFadeMaker : public CClassMaker<CPEffector, CPEPosFade>
{
public:
    CPEPosFadeMaker() : CClassMaker<CPEffector, CPEPosFade>("CPEPosFade") {}
};

extern CPEPosFadeMaker g_PEPosFadeMaker;

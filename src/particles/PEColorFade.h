#pragma once
// Runs each particle's colour towards a random target within the window
// ("Color" colour range), then holds it.

#include "particles/PEffector.h"
#include "platform/d3dx9/D3DX9Math.h"

class CPEColorFade : public CPEffector
{
public:
    bool ParseKeywords(CDataBuffer& buffer) override;
    void Apply() override;

    D3DXCOLOR m_MinColor;
    D3DXCOLOR m_MaxColor;
};

class CPEColorFadeMaker : public CClassMaker<CPEffector, CPEColorFade>
{
public:
    CPEColorFadeMaker() : CClassMaker<CPEffector, CPEColorFade>("CPEColorFade") {}
};

extern CPEColorFadeMaker g_PEColorFadeMaker;
